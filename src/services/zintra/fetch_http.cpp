// The page's requests: the browser's own fetch, which answers between animation frames; poll() hands the
// answers to the game at the start of its next frame.
#include <emscripten/fetch.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "services/zintra/http.h"

namespace skarvel::services {

namespace {

constexpr unsigned kRequestTimeoutMs = 10000;

double retryAfter(emscripten_fetch_t* f) {
  size_t n = emscripten_fetch_get_response_headers_length(f);
  if (n == 0 || n > 64 * 1024) return -1;
  std::string text(n + 1, '\0');
  emscripten_fetch_get_response_headers(f, text.data(), n + 1);
  char** headers = emscripten_fetch_unpack_response_headers(text.c_str());
  double out = -1;
  for (char** h = headers; h && h[0] && h[1]; h += 2) {
    std::string name = h[0];
    for (auto& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name != "retry-after") continue;
    char* end = nullptr;
    double s = std::strtod(h[1], &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (end && !*end && s >= 0) out = s;
  }
  emscripten_fetch_free_unpacked_response_headers(headers);
  return out;
}

class FetchHttp : public HttpClient {
 public:
  ~FetchHttp() override {
    // The page never ends the game; still, an answer after this finds nobody to hand it to.
    for (auto* f : open_) {
      delete static_cast<Ticket*>(f->userData);
      f->userData = nullptr;
      emscripten_fetch_close(f);
    }
  }

  void send(HttpRequest req, HttpDone done) override {
    long id = waiting_.add(std::move(done));
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, req.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = kRequestTimeoutMs;
    std::string auth = req.bearer.empty() ? "" : "Bearer " + req.bearer;
    std::vector<const char*> headers = {"Accept", "application/json"};
    if (!req.body.empty()) headers.insert(headers.end(), {"Content-Type", "application/json"});
    if (!auth.empty()) headers.insert(headers.end(), {"Authorization", auth.c_str()});
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();
    if (!req.body.empty()) {
      bodies_[id] = std::move(req.body);
      attr.requestData = bodies_[id].data();
      attr.requestDataSize = bodies_[id].size();
    }
    attr.userData = new Ticket{this, id};
    attr.onsuccess = finished;
    attr.onerror = finished;
    if (emscripten_fetch_t* f = emscripten_fetch(&attr, req.url.c_str())) open_.push_back(f);
  }

  void poll() override {
    auto done = std::move(done_);
    done_.clear();
    waiting_.deliver(std::move(done));
  }

  int outstanding() const override { return waiting_.size(); }

 private:
  struct Ticket {
    FetchHttp* self;
    long id;
  };

  static void finished(emscripten_fetch_t* f) {
    auto* t = static_cast<Ticket*>(f->userData);
    if (t) t->self->take(f, t->id);
    delete t;
  }

  void take(emscripten_fetch_t* f, long id) {
    HttpResponse r;
    r.status = f->status;
    if (r.status == 0) {
      r.error = "no answer";
    } else if (size_t(f->numBytes) > kMaxHttpAnswerBytes) {
      r.status = 0;
      r.error = "the answer is too long";
    } else {
      r.body.assign(f->data ? f->data : "", size_t(f->numBytes));
      r.retryAfterSeconds = retryAfter(f);
    }
    done_.emplace_back(id, std::move(r));
    bodies_.erase(id);
    for (size_t i = 0; i < open_.size(); ++i)
      if (open_[i] == f) open_.erase(open_.begin() + long(i));
    emscripten_fetch_close(f);
  }

  HttpWaiting waiting_;
  std::map<long, std::string> bodies_;
  std::vector<std::pair<long, HttpResponse>> done_;
  std::vector<emscripten_fetch_t*> open_;
};

}  // namespace

std::unique_ptr<HttpClient> makeHttpClient() { return std::make_unique<FetchHttp>(); }

}  // namespace skarvel::services
