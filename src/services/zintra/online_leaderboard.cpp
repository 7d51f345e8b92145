#include "services/zintra/online_leaderboard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/file_writer.h"
#include "services/zintra/zintra.h"

namespace skarvel::services {

namespace {

constexpr const char* kCallsChannel = "leaderboard";
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr double kFirstRetryMs = 1000, kLongestRetryMs = 60000;
constexpr double kLongestAdvisedWaitS = 600;
constexpr size_t kMaxHandleBytes = 24, kMaxTokenBytes = 512, kMaxParsedRows = 100;

// The file's text; empty, with exists false, when there is none. A file that cannot be read is said once.
std::string readSmallFile(const std::filesystem::path& path, bool& exists) {
  std::string why;
  auto text = eng::readSmallFile(path, kMaxFileBytes, why);
  exists = bool(text);
  if (!text && why != "missing") eng::consoleLine(path.filename().string() + " " + why + "; left alone");
  return text.value_or(std::string());
}

// The sign-in file is the player's alone: its new file is created readable and writable by its owner only,
// so the token is never open to others, not even between the write and the swap.
struct OwnerOnly : eng::FileOps {
  eng::FileOps& base = eng::systemFileOps();
  int open(const char* path, int flags, mode_t) override { return base.open(path, flags, 0600); }
  ssize_t write(int fd, const void* data, std::size_t size) override { return base.write(fd, data, size); }
  int close(int fd) override { return base.close(fd); }
  int fdatasync(int fd) override { return base.fdatasync(fd); }
  int fsync(int fd) override { return base.fsync(fd); }
  int rename(const char* from, const char* to) override { return base.rename(from, to); }
  int exchange(const char* a, const char* b) override { return base.exchange(a, b); }
  int unlink(const char* path) override { return base.unlink(path); }
};

bool writeReplacing(const std::filesystem::path& path, const std::string& text, bool ownerOnly) {
  if (!ownerOnly) return !eng::replaceFile(path, text);
  OwnerOnly ops;
  return !eng::replaceFile(path, text, ops);
}

bool isLoopback(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8, written as four decimal parts.
  int a, b, c, d;
  char tail;
  if (std::sscanf(host.c_str(), "%d.%d.%d.%d%c", &a, &b, &c, &d, &tail) == 4)
    return a == 127 && b >= 0 && b < 256 && c >= 0 && c < 256 && d >= 0 && d < 256;
  return false;
}

// Anything but the unreserved characters of a URL is written as %XX, so an id cannot change the path.
std::string pathPart(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

// A handle cut to fit its column, never inside a character.
std::string shortHandle(std::string h) {
  if (h.size() <= kMaxHandleBytes) return h;
  size_t n = kMaxHandleBytes;
  while (n > 0 && (static_cast<unsigned char>(h[n]) & 0xC0) == 0x80) --n;
  return h.substr(0, n) + "...";
}

std::optional<long> wholeField(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long>();
}

std::optional<BoardRow> parseRow(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  auto rank = wholeField(j, "rank"), score = wholeField(j, "score");
  auto handle = j.find("handle");
  if (!rank || !score || handle == j.end() || !handle->is_string()) return std::nullopt;
  BoardRow r{*rank, shortHandle(handle->get<std::string>()), *score, false};
  if (auto me = j.find("me"); me != j.end() && me->is_boolean()) r.me = me->get<bool>();
  return r;
}

std::optional<std::vector<BoardRow>> parseRows(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::vector<BoardRow>{};
  if (!it->is_array()) return std::nullopt;
  std::vector<BoardRow> rows;
  for (auto& e : *it) {
    if (rows.size() >= kMaxParsedRows) break;
    auto r = parseRow(e);
    if (!r) return std::nullopt;
    rows.push_back(*r);
  }
  return rows;
}

// A score as JSON: a whole number as an integer, so the server reads 12 and not 12.0.
nlohmann::json scoreJson(double v) {
  if (std::floor(v) == v && std::fabs(v) < 1e15) return (long long)v;
  return v;
}

std::string scoreText(double v) { return scoreJson(v).dump(); }

}  // namespace

std::optional<std::string> checkServerAddress(std::string_view address, std::string& why) {
  std::string a(address);
  while (!a.empty() && std::isspace(static_cast<unsigned char>(a.back()))) a.pop_back();
  while (!a.empty() && std::isspace(static_cast<unsigned char>(a.front()))) a.erase(a.begin());
  while (!a.empty() && a.back() == '/') a.pop_back();
  std::string lower = a;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool https = lower.rfind("https://", 0) == 0, http = lower.rfind("http://", 0) == 0;
  if (!https && !http) {
    why = "it is no http or https address";
    return std::nullopt;
  }
  for (unsigned char c : a) {
    if (c <= ' ' || c >= 127 || c == '@' || c == '?' || c == '#' || c == '\\') {
      why = "it holds a character an address of a server may not";
      return std::nullopt;
    }
  }
  size_t hostStart = https ? 8 : 7;
  size_t hostEnd = a.find('/', hostStart);
  std::string hostPort =
      a.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  std::string host = hostPort;
  if (!host.empty() && host[0] == '[') {
    size_t close = host.find(']');
    host = close == std::string::npos ? "" : host.substr(0, close + 1);
  } else if (size_t colon = host.find(':'); colon != std::string::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) {
    why = "it names no server";
    return std::nullopt;
  }
  if (http && !isLoopback(host)) {
    why = "plain http goes only to this machine; use https";
    return std::nullopt;
  }
  return a;
}

std::string serverAddressFile(const std::filesystem::path& documentsDir) {
  bool exists = false;
  std::string text = readSmallFile(documentsDir / kServerFile, exists);
  // The first line that is neither blank nor a comment.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
  }
  return {};
}

OnlineLeaderboard::OnlineLeaderboard(eng::Engine& e, std::string server, std::unique_ptr<HttpClient> http,
                                     LocalBests bests)
    : engine_(e), server_(std::move(server)), http_(std::move(http)), bests_(std::move(bests)), view_(e) {
  engine_.log.addChannel(kCallsChannel, [this] { return calls_; });
  loadPlayer();
  loadQueue();
}

OnlineLeaderboard::~OnlineLeaderboard() {
  engine_.log.removeChannel(kCallsChannel);
  http_.reset();  // stops the requests under way before anything they answer to goes
}

double OnlineLeaderboard::nowMs() const { return engine_.clock.nowMs(); }

std::string OnlineLeaderboard::url(const std::string& path) const { return server_ + path; }

double OnlineLeaderboard::backoffMs() {
  double ms = std::min(kLongestRetryMs, kFirstRetryMs * std::pow(2.0, std::min(failures_, 16)));
  ++failures_;
  // Spread out, so players who lost the server together do not all come back in the same second.
  std::uniform_real_distribution<double> spread(0.8, 1.2);
  return ms * spread(jitter_);
}

void OnlineLeaderboard::loadPlayer() {
  bool exists = false;
  std::string text = readSmallFile(engine_.documentsDir() / kPlayerFile, exists);
  if (!exists) return;
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto str = [&](const char* k) {
    auto it = j.is_object() ? j.find(k) : j.end();
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (str("token").empty() || str("token").size() > kMaxTokenBytes) {
    eng::consoleLine("Leaderboard sign-in file unreadable; signing in anew");
    return;
  }
  // A token belongs to the server that gave it out; it is never shown to another.
  if (str("server") != server_) return;
  id_ = str("id"), handle_ = shortHandle(str("handle")), token_ = str("token");
}

void OnlineLeaderboard::savePlayer() {
  nlohmann::json j = {{"server", server_}, {"id", id_}, {"handle", handle_}, {"token", token_}};
  if (!writeReplacing(engine_.documentsDir() / kPlayerFile, j.dump(), true))
    eng::consoleLine("Could not keep the leaderboard sign-in; the next start signs in anew");
}

void OnlineLeaderboard::forgetPlayer() {
  id_.clear(), handle_.clear(), token_.clear();
  std::error_code ec;
  std::filesystem::remove(engine_.documentsDir() / kPlayerFile, ec);
}

void OnlineLeaderboard::loadQueue() {
  bool exists = false;
  std::string text = readSmallFile(engine_.documentsDir() / kQueueFile, exists);
  if (!exists) return;
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto scores = j.is_object() ? j.find("scores") : j.end();
  if (scores == j.end() || !scores->is_array()) {
    eng::consoleLine("Leaderboard queue file unreadable; starting it afresh");
    return;
  }
  for (auto& e : *scores) {
    if (!e.is_object() || !e.contains("board") || !e["board"].is_string() || !e.contains("score") ||
        !e["score"].is_number() || e["board"].get<std::string>().empty())
      continue;
    double v = e["score"].get<double>();
    if (!std::isfinite(v)) continue;
    Pending& p = queue_[e["board"].get<std::string>()];
    p.score = p.fromFile ? std::max(p.score, v) : v;
    p.fromFile = true;
  }
  if (!queue_.empty()) keepTicking();
}

void OnlineLeaderboard::saveQueue() {
  std::map<std::string, double> all = queued();
  auto path = engine_.documentsDir() / kQueueFile;
  if (all.empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return;
  }
  nlohmann::json scores = nlohmann::json::array();
  for (auto& [board, score] : all) scores.push_back({{"board", board}, {"score", scoreJson(score)}});
  if (!writeReplacing(path, nlohmann::json{{"scores", scores}}.dump(), false))
    eng::consoleLine("Could not keep the scores still to be sent to the leaderboard");
}

std::map<std::string, double> OnlineLeaderboard::queued() const {
  std::map<std::string, double> out;
  for (auto& [board, p] : queue_) out[board] = p.score;
  if (inFlight_) {
    auto [it, fresh] = out.emplace(inFlight_->first, inFlight_->second.score);
    if (!fresh) it->second = std::max(it->second, inFlight_->second.score);
  }
  return out;
}

void OnlineLeaderboard::init(std::string_view service, ServiceCallback onInit) {
  calls_.push_back({{"call", "init"}, {"service", std::string(service)}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  if (onInit) signInWaiters_.push_back(std::move(onInit));
  signIn();
}

void OnlineLeaderboard::login(bool userInitiated, ServiceCallback onLogin) {
  calls_.push_back({{"call", "login"}, {"userInitiated", userInitiated}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  if (onLogin) signInWaiters_.push_back(std::move(onLogin));
  if (signInAnswered_)
    signedInOrFailed();
  else
    signIn();
}

void OnlineLeaderboard::signIn() {
  if (signingIn_) return;
  if (signedIn()) {
    // Kept from an earlier start: signed in already, answered on the next frame as a service would.
    std::weak_ptr<int> alive = alive_;
    engine_.later([this, alive] {
      if (!alive.expired()) signedInOrFailed();
    });
    return;
  }
  signingIn_ = true;
  std::weak_ptr<int> alive = alive_;
  http_->send({"POST", url("/v1/players"), "{}", ""}, [this, alive](const HttpResponse& r) {
    if (alive.expired()) return;
    signingIn_ = false;
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    auto str = [&](const char* k) {
      auto it = j.is_object() ? j.find(k) : j.end();
      return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if ((r.status == 200 || r.status == 201) && !str("token").empty() &&
        str("token").size() <= kMaxTokenBytes) {
      id_ = str("id"), handle_ = shortHandle(str("handle")), token_ = str("token");
      failures_ = 0;
      nextSendMs_ = 0;
      savePlayer();
    } else {
      double wait = r.status == 429 && r.retryAfterSeconds >= 0
                        ? std::min(r.retryAfterSeconds, kLongestAdvisedWaitS) * 1000
                        : backoffMs();
      nextSignInMs_ = nowMs() + wait;
    }
    signedInOrFailed();
  });
  keepTicking();
}

// The sign-in has been answered, whatever the answer: everyone waiting hears of it, as the platform
// services report a failed sign-in too.
void OnlineLeaderboard::signedInOrFailed() {
  signInAnswered_ = true;
  auto waiting = std::move(signInWaiters_);
  signInWaiters_.clear();
  for (auto& fn : waiting)
    if (fn) fn({!signedIn(), signedIn() ? "" : "not signed in"});
  pump();
  keepTicking();
}

void OnlineLeaderboard::setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) {
  calls_.push_back({{"call", "setHighScore"}, {"leaderboard", std::string(leaderboardId)}, {"value", value}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  Pending& p = queue_[std::string(leaderboardId)];
  p.score = p.waiting.empty() && !p.fromFile ? value : std::max(p.score, value);
  p.waiting.push_back(std::move(onPosted));
  saveQueue();
  pump();
  keepTicking();
}

void OnlineLeaderboard::pump() {
  if (!signedIn() || inFlight_ || queue_.empty() || nowMs() < nextSendMs_) return;
  postScore();
}

void OnlineLeaderboard::postScore() {
  auto first = queue_.begin();
  inFlight_.emplace(first->first, std::move(first->second));
  queue_.erase(first);
  const std::string& board = inFlight_->first;
  std::string body = nlohmann::json{{"score", scoreJson(inFlight_->second.score)}}.dump();
  std::weak_ptr<int> alive = alive_;
  http_->send({"POST", url("/v1/boards/" + pathPart(board) + "/scores"), body, token_},
              [this, alive](const HttpResponse& r) {
                if (alive.expired() || !inFlight_) return;
                auto sent = std::move(*inFlight_);
                inFlight_.reset();
                // Back in the queue, with whatever was submitted for the board meanwhile.
                auto requeue = [&] {
                  Pending& p = queue_[sent.first];
                  if (p.waiting.empty() && !p.fromFile) {
                    p = std::move(sent.second);
                  } else {
                    p.score = std::max(p.score, sent.second.score);
                    p.fromFile = p.fromFile || sent.second.fromFile;
                    for (auto& fn : sent.second.waiting) p.waiting.push_back(std::move(fn));
                  }
                };
                bool answered = r.status >= 200 && r.status < 300;
                bool refused = r.status >= 400 && r.status < 500 && r.status != 401 && r.status != 408 &&
                               r.status != 429;
                if (answered || refused) {
                  failures_ = 0;
                  saidOffline_ = false;
                  if (refused)
                    eng::consoleLine("The leaderboard refused the score " + scoreText(sent.second.score) +
                                     "; it is dropped");
                  saveQueue();
                  for (auto& fn : sent.second.waiting)
                    if (fn) fn({refused, refused ? "refused" : ""});
                  if (sent.second.waiting.empty()) eng::consoleLine(std::string(kScorePostedLine));
                } else if (r.status == 401) {
                  // The server no longer knows the token: a new player signs in and sends it again.
                  forgetPlayer();
                  requeue();
                  signIn();
                } else {
                  requeue();
                  if (r.status == 429 && r.retryAfterSeconds >= 0)
                    nextSendMs_ = nowMs() + std::min(r.retryAfterSeconds, kLongestAdvisedWaitS) * 1000;
                  else
                    nextSendMs_ = nowMs() + backoffMs();
                  if (r.status == 0 && !saidOffline_) {
                    saidOffline_ = true;
                    eng::consoleLine("The leaderboard cannot be reached; the score is sent later");
                  }
                }
                pump();
                keepTicking();
              });
}

void OnlineLeaderboard::showLeaderboards(LeaderboardScope scope, std::string_view leaderboardId) {
  calls_.push_back({{"call", "showLeaderboards"},
                    {"scope", scope == LeaderboardScope::AllTime ? "alltime" : "default"},
                    {"leaderboard", std::string(leaderboardId)}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  board_ = std::string(leaderboardId);
  BoardContent c;
  c.state = BoardContent::State::Loading;
  c.handle = handle_;
  view_.open(c);
  requestBoard();
}

void OnlineLeaderboard::requestBoard() {
  long request = ++boardRequest_;
  std::weak_ptr<int> alive = alive_;
  std::string path = "/v1/boards/" + pathPart(board_) + "?top=" + std::to_string(kTopRows);
  http_->send({"GET", url(path), "", token_}, [this, alive, request](const HttpResponse& r) {
    if (alive.expired() || request != boardRequest_ || !view_.isOpen()) return;
    if (r.status == 401 && signedIn()) {
      forgetPlayer();
      signIn();
      requestBoard();
      return;
    }
    BoardContent c;
    c.handle = handle_;
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    auto top = r.status == 200 && j.is_object() ? parseRows(j, "top") : std::nullopt;
    auto around = top ? parseRows(j, "around") : std::nullopt;
    if (top && around) {
      c.state = BoardContent::State::Online;
      c.top = std::move(*top);
      c.around = std::move(*around);
      // The player's own row, where the server names it but not among the rows it sent.
      if (auto me = j.find("me"); me != j.end() && me->is_object()) {
        if (auto row = parseRow(*me)) {
          row->me = true;
          bool listed = false;
          for (auto& x : c.top) listed = listed || x.me;
          for (auto& x : c.around) listed = listed || x.me;
          if (!listed) c.around.push_back(*row);
        }
      }
    } else {
      c.state = BoardContent::State::Offline;
      if (bests_) c.bests = bests_();
    }
    view_.update(c);
  });
  keepTicking();
}

void OnlineLeaderboard::tick() {
  ticking_ = false;
  http_->poll();
  if (!signedIn() && !signingIn_ && signInAnswered_ && nowMs() >= nextSignInMs_) signIn();
  pump();
  keepTicking();
}

// One look a frame while anything is under way or waiting, through the engine's queue of callbacks; an
// idle leaderboard costs nothing.
void OnlineLeaderboard::keepTicking() {
  bool work = http_->outstanding() > 0 || !queue_.empty() || (signInAnswered_ && !signedIn());
  if (ticking_ || !work) return;
  ticking_ = true;
  std::weak_ptr<int> alive = alive_;
  engine_.later([this, alive] {
    if (!alive.expired()) tick();
  });
}

}  // namespace skarvel::services
