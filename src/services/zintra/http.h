#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skarvel::services {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::string body;    // sent as application/json when not empty
  std::string bearer;  // the Authorization token, when not empty; never logged
};

struct HttpResponse {
  int status = 0;  // 0: no answer at all (no connection, a timeout, a refused address)
  std::string body;
  double retryAfterSeconds = -1;  // from a Retry-After header given in seconds; -1 without one
  std::string error;              // why there was no answer
};
using HttpDone = std::function<void(const HttpResponse&)>;

// Requests that never wait on the game's thread: they run elsewhere (a worker thread, the browser's own
// fetch), and each answer is handed back by poll(), which the game's thread calls once a frame.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void send(HttpRequest request, HttpDone done) = 0;
  // Runs the callbacks of the answers that have come in, on the caller's thread.
  virtual void poll() = 0;
  // Requests sent whose answer has not been handed back yet.
  virtual int outstanding() const = 0;
};

// The callbacks of the requests under way, by id; game's thread only. Both clients hand answers back through
// it.
class HttpWaiting {
 public:
  long add(HttpDone done) {
    waiting_[++lastId_] = std::move(done);
    return lastId_;
  }
  // Runs the callback of each answer whose request is still waiting, in the order the answers came.
  void deliver(std::vector<std::pair<long, HttpResponse>> answers) {
    for (auto& [id, response] : answers) {
      auto it = waiting_.find(id);
      if (it == waiting_.end()) continue;
      HttpDone fn = std::move(it->second);
      waiting_.erase(it);
      if (fn) fn(response);
    }
  }
  int size() const { return int(waiting_.size()); }

 private:
  long lastId_ = 0;
  std::map<long, HttpDone> waiting_;
};

// libcurl on a worker thread on the desktop; the browser's fetch in the page.
std::unique_ptr<HttpClient> makeHttpClient();

// Answers larger than this are cut off and count as no answer: a leaderboard page is a few kilobytes.
inline constexpr size_t kMaxHttpAnswerBytes = 256 * 1024;

}  // namespace skarvel::services
