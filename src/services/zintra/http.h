#pragma once
#include <functional>
#include <memory>
#include <string>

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

// libcurl on a worker thread on the desktop; the browser's fetch in the page.
std::unique_ptr<HttpClient> makeHttpClient();

// Answers larger than this are cut off and count as no answer: a leaderboard page is a few kilobytes.
inline constexpr size_t kMaxHttpAnswerBytes = 256 * 1024;

}  // namespace skarvel::services
