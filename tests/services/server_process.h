/*
 * Runs the server binary as a child process: start() spawns it, then polls for the port file the
 * child writes, and stop() sends SIGTERM and waits for the exit. A positive pid_ means there is a
 * child still to be reaped. port_ is set when start() succeeds, so port() and url() are of use
 * from then on.
 */
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace skarvel::test {

// The leaderboard server run by a test: on a free loopback port (or the one given, to come back where it
// was), with its database in the test's folder and no flood limits.
class ServerProcess {
 public:
  explicit ServerProcess(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~ServerProcess() { stop(); }

  bool start(int port = 0) {
    std::filesystem::create_directories(dir_);
    auto portFile = dir_ / "port";
    // A port file from an earlier run would be taken for this child's answer, so it goes before
    // the spawn.
    std::filesystem::remove(portFile);
    std::string listen = "127.0.0.1:" + std::to_string(port);
    std::string db = (dir_ / "lb.db").string(), pf = portFile.string(), log = (dir_ / "server.log").string();
    std::vector<std::string> args = {
        SKARVEL_SERVER_BIN, "--listen", listen,          "--db", db, "--port-file", pf, "--address-rate", "0",
        "--token-rate",     "0",        "--signin-rate", "0"};
    // These pointers lead into the strings of args, which must stay unchanged until posix_spawn
    // has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      pid_ = 0;
      return false;
    }
    // The port file appears once it listens.
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(portFile);
      int p = 0;
      if (in >> p && p > 0) {
        port_ = p;
        return true;
      }
      int status = 0;
      // The child exited before giving a port. This call has reaped it, so pid_ is cleared to keep
      // stop() from signalling a number the system may reuse.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After about ten seconds pid_ stays set, so stop() can still end the child.
    return false;
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string log() const {
    std::ifstream in(dir_ / "server.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace skarvel::test
