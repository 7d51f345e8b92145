/*
 * Serves a JSON leaderboard under /v1 and, outside it, static files when a web root is configured.
 * A request first meets a check that starts its clock and applies the address limit and the body
 * rules; a route handler then works on the Store, and CORS headers and a log line follow. The
 * helpers share one convention: when one fails it has already written the answer, so its caller
 * just returns. Worker threads share the limiters and the log, while the start time belongs to
 * each thread.
 */
#include "server/api.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "server/crypto.h"
#include "server/rate_limiter.h"
#include "server/static_files.h"
#include "server/store.h"

namespace skarvel::server {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// When the request on this worker thread began, for the log line.
thread_local Clock::time_point t_start;
// Set by before and cleared by log, so a request refused ahead of pre-routing is logged with 0 ms
// rather than timed from an earlier request on the same thread.
thread_local bool t_started = false;

// A body of known length is sent as it is: the library would otherwise compress small answers on the fly.
void sendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  auto text = std::make_shared<std::string>(body.dump());
  // The library calls the provider after sendJson has returned, so the lambda's copy of the shared
  // pointer is what keeps the text alive until it is written.
  res.set_content_provider(text->size(), "application/json",
                           [text](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             sink.write(text->data() + offset, length);
                             return true;
                           });
}

void sendError(httplib::Response& res, int status, const std::string& text) {
  sendJson(res, status, json{{"error", text}});
}

void tooMany(httplib::Response& res, int seconds, const char* what) {
  res.set_header("Retry-After", std::to_string(seconds));
  sendError(res, 429,
            std::string("too many requests ") + what + "; retry after " + std::to_string(seconds) + " s");
}

bool isJson(const httplib::Request& req) {
  std::string type = req.get_header_value("Content-Type");
  // Parameters are dropped: "Application/JSON ; charset=utf-8" loses everything from the
  // semicolon, then the trailing space, then its capitals. Without a semicolon find gives npos and
  // substr keeps the whole value.
  type = type.substr(0, type.find(';'));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  // The cast matters because tolower is undefined for negative values, which a plain char above
  // 0x7f can have.
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type == "application/json";
}

// The secret of "Authorization: Bearer <64 hex digits>", or nothing when the header is absent. A header
// that is there but malformed is told apart, so it answers 401 rather than passing as anonymous.
enum class AuthKind { None, Malformed, Token };
AuthKind bearer(const httplib::Request& req, std::string& token) {
  if (!req.has_header("Authorization")) return AuthKind::None;
  const std::string& h = req.get_header_value("Authorization");
  static constexpr std::string_view kPrefix = "Bearer ";
  // The length must be exactly 7 + 64 = 71, so extra spaces or a longer token count as malformed.
  if (h.size() != kPrefix.size() + 64 || h.compare(0, kPrefix.size(), kPrefix) != 0)
    return AuthKind::Malformed;
  // The token is filled in before its digits are checked, so a caller may use it only when the
  // result is Token. Capital hex digits are refused.
  token = h.substr(kPrefix.size());
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return AuthKind::Malformed;
  }
  return AuthKind::Token;
}

const char* statusText(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 408:
      return "request timeout";
    case 413:
      return "the body is too large";
    case 414:
      return "the address is too long";
    case 416:
      return "range not satisfiable";
    // Other statuses split by class: a 503 reads "server error" and a 431 reads "refused".
    default:
      return status >= 500 ? "server error" : "refused";
  }
}

json rowJson(const Row& r) {
  return json{{"rank", r.rank}, {"handle", r.handle}, {"score", r.score}, {"me", r.me}};
}

std::string utcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  // The time_t holds whole seconds, so the fraction is taken separately: 1234567 ms since the
  // epoch leaves 567.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  // gmtime_r writes to the local tm; plain gmtime may share one static result between the worker
  // threads.
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

// What a client sent goes into the log only as printable text, and not too much of it.
std::string printable(const std::string& s) {
  std::string out;
  // Control bytes turn into question marks, so a line break in a path cannot start a second log
  // line. Bytes from 0x80 up are kept, and with them UTF-8 text.
  for (char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out;
}

// These repeat the route patterns in install and must change with them. A board name has no slash,
// so a path ending in /scores after the name matches the second pattern alone.
const std::regex kBoardPath(R"(/v1/boards/([^/]+))");
const std::regex kScoresPath(R"(/v1/boards/([^/]+)/scores)");

class Api {
 public:
  Api(Store& store, const ApiConfig& config)
      : store_(store),
        config_(config),
        byAddress_(config.limits.addressRate, config.limits.addressBurst),
        byToken_(config.limits.tokenRate, config.limits.tokenBurst),
        signIns_(config.limits.signInRate, config.limits.signInBurst) {}

  // httplib takes the first registered route that matches, so the order is exact endpoints, then
  // the /v1 catch-alls, then the patterns for everything else. A new endpoint has to stand above
  // the catch-alls. HEAD requests are served by the Get routes.
  void install(httplib::Server& s) {
    s.set_payload_max_length(config_.maxBody);
    s.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return before(req, res); });
    s.set_post_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { cors(req, res); });
    // The library's own refusals (a body too large, a request line it cannot read) answer in JSON too.
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
          // The library also calls this for errors the handlers sent themselves. Those already
          // have a Content-Type from sendJson and must pass unchanged, or their specific message
          // would be replaced by the general one.
          if (res.has_header("Content-Type")) return httplib::Server::HandlerResponse::Unhandled;
          sendError(res, res.status, statusText(res.status));
          return httplib::Server::HandlerResponse::Handled;
        }));
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
      // Rethrowing lets the catch clauses sort the error by type: a store failure becomes a 503
      // that invites another try, other standard exceptions a 500. The details go to stderr and
      // the client gets fixed text.
      try {
        std::rethrow_exception(ep);
      } catch (const StoreError& e) {
        std::fprintf(stderr, "store error: %s\n", e.what());
        sendError(res, 503, "the leaderboard is unavailable; try again later");
      } catch (const std::exception& e) {
        std::fprintf(stderr, "internal error: %s\n", e.what());
        sendError(res, 500, "internal error");
      }
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) { log(req, res); });

    s.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
      sendJson(res, 200, {{"ok", true}});
    });
    s.Post("/v1/players", [this](const httplib::Request& req, httplib::Response& res) { signIn(req, res); });
    s.Post(R"(/v1/boards/([^/]+)/scores)",
           [this](const httplib::Request& req, httplib::Response& res) { submit(req, res); });
    s.Get(R"(/v1/boards/([^/]+))",
          [this](const httplib::Request& req, httplib::Response& res) { board(req, res); });
    s.Options(R"(/v1(/.*)?)",
              [this](const httplib::Request& req, httplib::Response& res) { preflight(req, res); });
    auto other = [this](const httplib::Request& req, httplib::Response& res) { unrouted(req, res); };
    s.Get(R"(/v1(/.*)?)", other);
    s.Post(R"(/v1(/.*)?)", other);
    s.Put(R"(/v1(/.*)?)", other);
    s.Patch(R"(/v1(/.*)?)", other);
    s.Delete(R"(/v1(/.*)?)", other);
    // GET paths under /v1 were taken above, so this sees the rest, including a path such as /v1x.
    // Without a web root, or when serveStatic returns false, the answer is 404.
    s.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      if (!config_.webRoot || !serveStatic(*config_.webRoot, req, res)) sendError(res, 404, "not found");
    });
    auto notAllowed = [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Allow", "GET, HEAD");
      sendError(res, 405, "method not allowed");
    };
    s.Post(".*", notAllowed);
    s.Put(".*", notAllowed);
    s.Patch(".*", notAllowed);
    s.Delete(".*", notAllowed);
    s.Options(".*", notAllowed);
  }

 private:
  std::string clientAddress(const httplib::Request& req) const {
    // The header counts only when the direct peer is the configured proxy; from anyone else it is
    // the client's own claim, and the limits would then count whatever it chose to write.
    if (config_.trustedProxy && req.remote_addr == *config_.trustedProxy &&
        req.has_header("X-Forwarded-For")) {
      // The proxy appends the address it saw last; anything before that is the client's own say-so.
      std::string xff = req.get_header_value("X-Forwarded-For");
      // From "a, b" the last comma leaves " b", and the two trims make it "b". A value of nothing
      // but spaces ends up empty and falls back to the peer's address.
      std::string last = xff.substr(xff.rfind(',') == std::string::npos ? 0 : xff.rfind(',') + 1);
      last.erase(0, last.find_first_not_of(' '));
      last.erase(last.find_last_not_of(' ') + 1);
      if (!last.empty()) return last;
    }
    return req.remote_addr;
  }

  // Runs before the body is read: the flood limit and the body's framing are settled without reading it.
  httplib::Server::HandlerResponse before(const httplib::Request& req, httplib::Response& res) {
    // The clock starts before the path is looked at, so static files are timed in the log too.
    t_start = Clock::now();
    t_started = true;
    if (req.path != "/v1" && req.path.rfind("/v1/", 0) != 0)
      return httplib::Server::HandlerResponse::Unhandled;
    // Preflights are not counted, so a browser's extra request does not use up the allowance of
    // the real one.
    if (req.method == "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    // A nonzero result is the number of seconds to wait, and zero lets the request through.
    // Returning Handled ends the request here, so no route handler runs.
    if (int wait = byAddress_.take(clientAddress(req))) {
      tooMany(res, wait, "from this address");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      // Only two routes take a body; every other one is answered before any body is read.
      if (req.method != "POST" || (req.path != "/v1/players" && !std::regex_match(req.path, kScoresPath))) {
        unrouted(req, res);
        return httplib::Server::HandlerResponse::Handled;
      }
      // A body read to the end of the stream, or in chunks, could be of any length.
      if (req.has_header("Transfer-Encoding") || !req.has_header("Content-Length")) {
        sendError(res, 411, "send the body with a Content-Length");
        return httplib::Server::HandlerResponse::Handled;
      }
      const std::string& length = req.get_header_value("Content-Length");
      // At most 18 digits are let through: even 999999999999999999 fits in 64 bits, so the stoull
      // below cannot throw.
      if (length.empty() || length.size() > 18 ||
          length.find_first_not_of("0123456789") != std::string::npos) {
        sendError(res, 400, "a bad Content-Length");
        return httplib::Server::HandlerResponse::Handled;
      }
      // The limit itself is allowed: with the default, 4096 bytes pass and 4097 get a 413.
      if (std::stoull(length) > config_.maxBody) {
        sendError(res, 413, "the body is too large; at most " + std::to_string(config_.maxBody) + " bytes");
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void cors(const httplib::Request& req, httplib::Response& res) const {
    // Tells a page served from here that its own origin is the leaderboard, without probing for it.
    res.set_header("X-Skarvel-Leaderboard", "v1");
    if (!req.has_header("Origin")) return;
    // Vary is set before the origin is checked, because the answer differs by origin even when
    // none is allowed; a cache could otherwise hand one origin's copy to another.
    res.set_header("Vary", "Origin");
    if (!config_.allowedOrigins.count(req.get_header_value("Origin"))) return;
    // The origin is echoed back since this header can name just one. An unlisted origin gets no
    // such header, and the browser keeps the answer from its page.
    res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
    res.set_header("Access-Control-Expose-Headers", "Retry-After, X-Skarvel-Leaderboard");
  }

  void preflight(const httplib::Request& req, httplib::Response& res) {
    res.status = 204;
    // An unlisted origin still gets the 204, but without the permissions, which makes the browser
    // stop. The allowed origin itself is added by cors afterwards.
    if (config_.allowedOrigins.count(req.get_header_value("Origin"))) {
      res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
      res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
      res.set_header("Access-Control-Max-Age", "600");
    }
  }

  void unrouted(const httplib::Request& req, httplib::Response& res) {
    const char* allow = nullptr;
    // The two tests exclude each other, so their order is free. A POST to /v1/boards/x gets a 405
    // naming GET and HEAD, while a path that fits neither gets a 404.
    if (req.path == "/v1/health" || std::regex_match(req.path, kBoardPath)) allow = "GET, HEAD";
    if (req.path == "/v1/players" || std::regex_match(req.path, kScoresPath)) allow = "POST";
    if (!allow) return sendError(res, 404, "no such endpoint");
    res.set_header("Allow", allow);
    sendError(res, 405, "method not allowed; use " + std::string(allow));
  }

  // Reads the body as a JSON object; an empty body counts as {} where `emptyIsObject`.
  std::optional<json> object(const httplib::Request& req, httplib::Response& res, bool emptyIsObject) {
    // This comes before the type check, so a sign-in without a body needs no Content-Type.
    if (req.body.empty() && emptyIsObject) return json::object();
    if (!isJson(req)) {
      sendError(res, 415, "the body must be application/json");
      return std::nullopt;
    }
    // The false turns parse exceptions off; bad input comes back as a discarded value and becomes
    // a 400 instead of reaching the exception handler as a 500.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
      sendError(res, 400, "the body is not valid JSON");
      return std::nullopt;
    }
    if (!body.is_object()) {
      sendError(res, 400, "the body must be a JSON object");
      return std::nullopt;
    }
    return body;
  }

  // The caller's player, or nothing with the answer already set (401, 429). `required` false lets a
  // request without any Authorization header through as anonymous.
  std::optional<Player> caller(const httplib::Request& req, httplib::Response& res, bool required,
                               bool& anonymous) {
    std::string token;
    // An empty result has two meanings, and this flag separates them: true means carry on without
    // a player, false means the answer is already written.
    anonymous = false;
    switch (bearer(req, token)) {
      case AuthKind::None:
        if (!required) {
          anonymous = true;
          return std::nullopt;
        }
        [[fallthrough]];
      case AuthKind::Malformed:
        res.set_header("WWW-Authenticate", "Bearer");
        sendError(res, 401, "a valid \"Authorization: Bearer <token>\" header is required");
        return std::nullopt;
      case AuthKind::Token:
        break;
    }
    // Here and in signIn the store is given just the hash, so the token itself never reaches it.
    // Both places must hash the same way or no token would be found again.
    std::string hash = sha256Hex(token);
    auto player = store_.playerByTokenHash(hash);
    if (!player) {
      res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
      sendError(res, 401, "unknown token; sign in again");
      return std::nullopt;
    }
    // The limit comes after the lookup, so tokens that belong to nobody take up no entry in this
    // limiter.
    if (int wait = byToken_.take(hash)) {
      tooMany(res, wait, "for this player");
      return std::nullopt;
    }
    return player;
  }

  bool knownBoard(const httplib::Request& req, httplib::Response& res, std::string& board) {
    board = req.matches[1];
    // Names are checked against the configured set before the store is used, so a request cannot
    // bring a new board into being.
    if (config_.boards.count(board)) return true;
    sendError(res, 404, "no such leaderboard");
    return false;
  }

  void signIn(const httplib::Request& req, httplib::Response& res) {
    auto body = object(req, res, true);
    if (!body) return;
    if (!body->empty()) return sendError(res, 400, "sign-in takes no fields");
    // This is counted on top of the address limit in before, and after the body is checked, so a
    // malformed sign-in does not use up the allowance.
    if (int wait = signIns_.take(clientAddress(req)))
      return tooMany(res, wait, "signing in from this address");
    NewPlayer p;
    // The result has to be the 64 lowercase hex digits that bearer accepts, or the new player
    // could not use it.
    std::string token = randomHex(32);
    p.id = newPlayerId();
    p.handle = newHandle();
    p.tokenHash = sha256Hex(token);
    p.createdAt = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // The player is stored before the answer is written; if the store throws, the client gets an
    // error and no token.
    store_.addPlayer(p);
    sendJson(res, 201, {{"id", p.id}, {"handle", p.handle}, {"token", token}});
  }

  void submit(const httplib::Request& req, httplib::Response& res) {
    std::string board;
    if (!knownBoard(req, res, board)) return;
    bool anonymous = false;
    // With required set to true an empty player always means the answer is written, so the
    // anonymous flag needs no look here.
    auto player = caller(req, res, true, anonymous);
    if (!player) return;
    auto body = object(req, res, false);
    if (!body) return;
    auto it = body->find("score");
    if (it == body->end()) return sendError(res, 400, "\"score\" is missing");
    // The JSON type decides, not the value: 5.0 is a floating-point number and is refused, and so
    // is the string "5". A negative whole number passes here and fails the range check.
    if (!it->is_number_integer()) return sendError(res, 400, "\"score\" must be a whole number");
    // Read as signed and unsigned alike; anything outside the range is refused before it is narrowed.
    bool inRange = it->is_number_unsigned()
                       ? it->get<std::uint64_t>() <= 1000
                       : (it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 1000);
    if (!inRange) return sendError(res, 400, "\"score\" must be from 0 to 1000");
    int score = static_cast<int>(it->get<std::int64_t>());
    auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    Standing s = store_.submit(board, player->key, score, now);
    sendJson(res, 200, {{"board", board}, {"best", s.best}, {"rank", s.rank}});
  }

  void board(const httplib::Request& req, httplib::Response& res) {
    std::string board;
    if (!knownBoard(req, res, board)) return;
    int top = 10;
    if (req.has_param("top")) {
      const std::string& t = req.get_param_value("top");
      // Three digits at most keep stoi from overflowing. "007" is accepted as 7, while "000" and
      // "101" pass here and fail the range check.
      if (t.empty() || t.size() > 3 || t.find_first_not_of("0123456789") != std::string::npos) {
        return sendError(res, 400, "\"top\" must be a whole number from 1 to 100");
      }
      top = std::stoi(t);
      if (top < 1 || top > 100) return sendError(res, 400, "\"top\" must be a whole number from 1 to 100");
    }
    bool anonymous = false;
    auto player = caller(req, res, false, anonymous);
    // A bad token or a spent limit ends the request here; it does not fall back to the anonymous
    // view.
    if (!player && !anonymous) return;
    std::optional<std::int64_t> key;
    if (player) key = player->key;
    BoardView v = store_.read(board, top, key, config_.neighbours);
    // The fields start as null and empty arrays, so an anonymous caller gets the same shape of
    // answer as a player, with "me" left null.
    json out{{"board", board}, {"top", json::array()}, {"me", nullptr}, {"around", json::array()}};
    for (const Row& r : v.top) out["top"].push_back(rowJson(r));
    if (v.me) out["me"] = json{{"rank", v.me->rank}, {"handle", v.me->handle}, {"score", v.me->score}};
    for (const Row& r : v.around) out["around"].push_back(rowJson(r));
    sendJson(res, 200, out);
  }

  void log(const httplib::Request& req, const httplib::Response& res) {
    double ms = t_started ? std::chrono::duration<double, std::milli>(Clock::now() - t_start).count() : 0.0;
    t_started = false;
    std::string line = utcNow() + " " + clientAddress(req) + " " + printable(req.method) + " " +
                       printable(req.path) + " " + std::to_string(res.status);
    char tail[32];
    std::snprintf(tail, sizeof tail, " %.2fms\n", ms);
    line += tail;
    // The line is built before the lock is taken, so threads wait only for the write itself, and
    // lines from different threads do not mix.
    std::lock_guard lock(logMutex_);
    std::fputs(line.c_str(), config_.log);
    std::fflush(config_.log);
  }

  Store& store_;
  const ApiConfig& config_;
  // Each limiter keeps its own count: by client address, by token hash, and by address for
  // sign-ins alone.
  RateLimiter byAddress_, byToken_, signIns_;
  std::mutex logMutex_;
};

}  // namespace

// The pointer is void so that the header need not show Api. The server's lambdas hold a bare this,
// so letting go of the pointer while the server runs would leave them dangling.
std::shared_ptr<void> installApi(httplib::Server& server, Store& store, const ApiConfig& config) {
  auto api = std::make_shared<Api>(store, config);
  api->install(server);
  return api;
}

}  // namespace skarvel::server
