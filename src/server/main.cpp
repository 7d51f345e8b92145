// skarvel-server: the game's online leaderboard and the browser build's files, over plain HTTP.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "server/options.h"
#include "server/store.h"
#include "services/zintra/config.h"

using namespace skarvel::server;

int main(int argc, char** argv) {
  Options opt;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
    std::fprintf(stderr, "skarvel-server: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (opt.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  // SIGTERM and SIGINT are taken by one thread that stops the server; blocked before any other thread
  // starts, so none of them is interrupted.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  ApiConfig config;
  if (opt.boards.empty()) {
    config.boards = {std::string(skarvel::services::config::kAndroidLeaderboardId),
                     std::string(skarvel::services::config::kIosLeaderboardId)};
  } else {
    config.boards.insert(opt.boards.begin(), opt.boards.end());
  }
  config.allowedOrigins.insert(opt.origins.begin(), opt.origins.end());
  if (opt.web) config.webRoot = *opt.web;
  config.trustedProxy = opt.trustedProxy;
  config.limits = opt.limits;

  std::unique_ptr<Store> store;
  try {
    if (opt.db.find("://") == std::string::npos) {
      auto parent = std::filesystem::path(opt.db).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent);
    }
    store = openStore(opt.db, opt.connections);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skarvel-server: cannot open the store: %s\n", e.what());
    return 1;
  }

  httplib::Server server;
  server.new_task_queue = [n = opt.threads] { return new httplib::ThreadPool(static_cast<std::size_t>(n)); };
  // The library listens with a backlog of 5; the socket is kept here to widen it once bound, so a burst of
  // new connections waits in the kernel rather than being refused.
  int listenFd = -1;
  server.set_socket_options([&listenFd](int fd) {
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenFd = fd;
  });
  // Headers and body go out in two writes: without this, Nagle's algorithm holds the body back until the
  // client's delayed acknowledgement, some 40 ms on every answer.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(100);
  auto api = installApi(server, *store, config);

  int port = opt.port;
  if (port == 0) {
    port = server.bind_to_any_port(opt.host);
  } else if (!server.bind_to_port(opt.host, port)) {
    port = -1;
  }
  if (port <= 0) {
    std::fprintf(stderr, "skarvel-server: cannot listen on %s:%d\n", opt.host.c_str(), opt.port);
    return 1;
  }
  if (listenFd >= 0) ::listen(listenFd, 1024);
  if (opt.portFile) std::ofstream(*opt.portFile) << port << "\n";

  std::string shown = opt.host.find(':') != std::string::npos ? "[" + opt.host + "]" : opt.host;
  std::printf("skarvel-server listening on http://%s:%d (%s; boards:", shown.c_str(), port,
              store->describe().c_str());
  for (const auto& b : config.boards) std::printf(" %s", b.c_str());
  std::printf(")\n");
  std::fflush(stdout);

  std::atomic<bool> stopping{false}, loopDone{false};
  std::thread signals([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    if (stopping.exchange(true)) return;
    // A signal that comes before the accept loop has started must still end it.
    while (!server.is_running() && !loopDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("skarvel-server: signal %d, finishing the requests in flight\n", sig);
    std::fflush(stdout);
    server.stop();
  });

  server.listen_after_bind();
  loopDone = true;
  // Every worker has finished (the pool joins them); each accepted score was committed before its answer.
  if (!stopping.exchange(true)) {
    // The loop ended on its own (a failed accept): wake the signal thread so it can be joined.
    pthread_kill(signals.native_handle(), SIGTERM);
  }
  signals.join();
  api.reset();
  store.reset();
  std::printf("skarvel-server stopped\n");
  std::fflush(stdout);
  return 0;
}
