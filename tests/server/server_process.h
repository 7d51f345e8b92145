#pragma once
// Runs skarvel-server (or a throwaway PostgreSQL for it) as a child process on a free loopback port.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace skarvel::testing {

// A port nobody listens on just now (the kernel's pick, released for the child to take).
inline int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("no free loopback port");
  }
  int port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

// Runs a command to its end and returns its standard output; throws with its output on failure.
inline std::string runCommand(const std::vector<std::string>& argv) {
  std::string cmd;
  for (const auto& a : argv) {
    std::string q = "'";
    for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    cmd += q + "' ";
  }
  cmd += "2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + argv.front());
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = ::pclose(p);
  if (status != 0) throw std::runtime_error(argv.front() + " failed:\n" + out);
  return out;
}

// A throwaway PostgreSQL cluster in a temporary folder under /tmp (reachable by the unprivileged user that
// runs it when we are root), started and stopped by the given script.
class PostgresCluster {
 public:
  explicit PostgresCluster(std::string script) : script_(std::move(script)) {
    char tmpl[] = "/tmp/skarvel-pg.XXXXXX";
    if (!::mkdtemp(tmpl)) throw std::runtime_error("no temporary folder for PostgreSQL");
    dir_ = tmpl;
    std::string last;
    for (int attempt = 0; attempt < 3 && url_.empty(); ++attempt) {
      try {
        std::string out = runCommand({script_, "start", dir_, std::to_string(freePort())});
        url_ = out.substr(0, out.find('\n'));
      } catch (const std::exception& e) {
        last = e.what();
        runCommand({script_, "stop", dir_});
      }
    }
    if (url_.empty()) {
      std::filesystem::remove_all(dir_);
      throw std::runtime_error("PostgreSQL could not start: " + last);
    }
    std::ifstream pw(dir_ + "/password");
    std::getline(pw, password_);
  }
  ~PostgresCluster() {
    try {
      runCommand({script_, "stop", dir_});
    } catch (...) {
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& url() const { return url_; }
  const std::string& password() const { return password_; }

 private:
  std::string script_, dir_, url_, password_;
};

// skarvel-server on 127.0.0.1 with port 0: the port is read from its first line. Everything it prints
// after that is kept, for the tests that read its log.
class ServerProcess {
 public:
  ServerProcess(const std::string& binary, std::vector<std::string> args, std::vector<std::string> env = {}) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    std::vector<std::string> all{binary, "--listen", "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid_, binary.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    if (rc != 0) {
      ::close(out[0]);
      throw std::runtime_error("cannot start " + binary);
    }
    reader_ = std::thread([this, fd = out[0]] {
      char buf[4096];
      ssize_t n;
      while ((n = ::read(fd, buf, sizeof buf)) > 0) {
        std::lock_guard lock(mutex_);
        output_.append(buf, static_cast<std::size_t>(n));
      }
      ::close(fd);
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (port_ == 0) {
      {
        std::lock_guard lock(mutex_);
        auto nl = output_.find('\n');
        if (nl != std::string::npos) {
          std::string first = output_.substr(0, nl);
          auto at = first.find("127.0.0.1:");
          if (at == std::string::npos) break;
          port_ = std::stoi(first.substr(at + 10));
          continue;
        }
      }
      if (std::chrono::steady_clock::now() > deadline || exited()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (port_ == 0) {
      stop();
      throw std::runtime_error("skarvel-server did not start: " + output());
    }
  }
  ~ServerProcess() { stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port() const { return port_; }
  std::string output() const {
    std::lock_guard lock(mutex_);
    return output_;
  }
  void terminate() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  // Sends SIGTERM (once) and waits; the exit status as waitpid gives it.
  int stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, &status_, 0);
      pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    return status_;
  }

 private:
  bool exited() {
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG) == pid_) {
      status_ = st;
      pid_ = -1;
      return true;
    }
    return false;
  }
  pid_t pid_ = -1;
  int port_ = 0;
  int status_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string output_;
};

}  // namespace skarvel::testing
