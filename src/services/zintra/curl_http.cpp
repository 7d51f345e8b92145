// The desktop's requests: libcurl on one worker thread, so a slow or silent server never holds up a frame.
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "services/zintra/http.h"

namespace skarvel::services {

namespace {

constexpr long kConnectTimeoutMs = 3000;
constexpr long kRequestTimeoutMs = 10000;

struct Job {
  long id;
  HttpRequest request;
};

struct Answer {
  std::string body;
  bool tooLong = false;
  double retryAfter = -1;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* a = static_cast<Answer*>(user);
  size_t len = size * n;
  if (a->body.size() + len > kMaxHttpAnswerBytes) {
    a->tooLong = true;
    return 0;  // stops the transfer
  }
  a->body.append(data, len);
  return len;
}

size_t onHeader(char* data, size_t size, size_t n, void* user) {
  auto* a = static_cast<Answer*>(user);
  size_t len = size * n;
  std::string line(data, len);
  constexpr std::string_view name = "retry-after:";
  if (line.size() > name.size()) {
    bool match = true;
    for (size_t i = 0; i < name.size() && match; ++i)
      match = std::tolower(static_cast<unsigned char>(line[i])) == name[i];
    if (match) {
      // Seconds only; a date is taken as no advice.
      std::string v = line.substr(name.size());
      char* end = nullptr;
      double s = std::strtod(v.c_str(), &end);
      while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
      if (end && !*end && s >= 0) a->retryAfter = s;
    }
  }
  return len;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;  // non-zero aborts: the game is closing
}

class CurlHttp : public HttpClient {
 public:
  CurlHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::thread([this] { run(); });
  }

  ~CurlHttp() override {
    stopFlag_ = true;  // a request under way gives up at once
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  void send(HttpRequest request, HttpDone done) override {
    long id = waiting_.add(std::move(done));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back({id, std::move(request)});
    }
    wake_.notify_one();
  }

  void poll() override {
    std::vector<std::pair<long, HttpResponse>> done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done.swap(done_);
    }
    waiting_.deliver(std::move(done));
  }

  int outstanding() const override { return waiting_.size(); }

 private:
  void run() {
    CURL* curl = curl_easy_init();  // one handle, so the connection is kept between requests
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) break;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      HttpResponse r = curl ? perform(curl, job.request) : HttpResponse{0, {}, -1, "no libcurl handle"};
      std::lock_guard<std::mutex> lock(mutex_);
      done_.emplace_back(job.id, std::move(r));
    }
    if (curl) curl_easy_cleanup(curl);
  }

  HttpResponse perform(CURL* curl, const HttpRequest& req) {
    curl_easy_reset(curl);
    Answer a;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: application/json");
    if (!req.body.empty()) headers = curl_slist_append(headers, "Content-Type: application/json");
    std::string auth;
    if (!req.bearer.empty()) {
      auth = "Authorization: Bearer " + req.bearer;
      headers = curl_slist_append(headers, auth.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect could carry the token somewhere else: none is followed.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Plain http goes only to this machine; no proxy sees it.
    if (req.url.rfind("http://", 0) == 0) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "skarvel");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &a);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &a);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopFlag_);
    if (req.method == "POST") {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.c_str());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(req.body.size()));
    } else {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    HttpResponse r;
    if (rc != CURLE_OK || a.tooLong) {
      r.error = a.tooLong ? "the answer is too long" : curl_easy_strerror(rc);
      return r;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    r.body = std::move(a.body);
    r.retryAfterSeconds = a.retryAfter;
    return r;
  }

  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> stopFlag_{false};
  std::deque<Job> jobs_;
  std::vector<std::pair<long, HttpResponse>> done_;
  // Game thread only.
  HttpWaiting waiting_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient() { return std::make_unique<CurlHttp>(); }

}  // namespace skarvel::services
