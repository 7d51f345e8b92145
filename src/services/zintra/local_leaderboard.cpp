#include "services/zintra/local_leaderboard.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/console.h"

namespace skarvel::services {

namespace {
constexpr const char* kFile = "leaderboard.json";
constexpr std::streamsize kMaxBytes = 64 * 1024;
constexpr const char* kLeaderboardChannel = "leaderboard";
}  // namespace

LocalLeaderboard::LocalLeaderboard(eng::Engine& e) : engine_(e) {
  engine_.log.addChannel(kLeaderboardChannel, [this] { return calls_; });
}

LocalLeaderboard::~LocalLeaderboard() { engine_.log.removeChannel(kLeaderboardChannel); }

void LocalLeaderboard::init(std::string_view service, ServiceCallback onInit) {
  calls_.push_back({{"call", "init"}, {"service", std::string(service)}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  engine_.later([onInit] {
    if (onInit) onInit({});
  });
}

void LocalLeaderboard::login(bool userInitiated, ServiceCallback onLogin) {
  calls_.push_back({{"call", "login"}, {"userInitiated", userInitiated}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  engine_.later([onLogin] {
    if (onLogin) onLogin({});
  });
}

std::map<std::string, double> LocalLeaderboard::load() const {
  std::map<std::string, double> out;
  std::ifstream in(engine_.documentsDir() / kFile, std::ios::binary);
  if (!in) return out;
  std::string text(size_t(kMaxBytes), '\0');
  in.read(text.data(), kMaxBytes);
  text.resize(size_t(in.gcount()));
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    eng::consoleLine("Leaderboard file unreadable; starting it afresh");
    return out;
  }
  for (auto& [k, v] : j.items())
    if (v.is_number()) out[k] = v.get<double>();
  return out;
}

void LocalLeaderboard::store(const std::map<std::string, double>& scores) const {
  nlohmann::json j = scores;
  auto path = engine_.documentsDir() / kFile;
  auto tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << j.dump();
    if (!out) {
      eng::consoleLine("Could not write the leaderboard");
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) eng::consoleLine("Could not write the leaderboard: " + ec.message());
}

void LocalLeaderboard::setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) {
  calls_.push_back({{"call", "setHighScore"}, {"leaderboard", std::string(leaderboardId)}, {"value", value}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  lastBoard_ = std::string(leaderboardId);
  auto scores = load();
  // A high score only ever rises, as on the real services.
  if (std::isfinite(value) && (!scores.count(lastBoard_) || scores[lastBoard_] < value)) {
    scores[lastBoard_] = value;
    store(scores);
  }
  engine_.later([onPosted] {
    if (onPosted) onPosted({});
  });
}

void LocalLeaderboard::showLeaderboards(LeaderboardScope scope) {
  calls_.push_back(
      {{"call", "showLeaderboards"}, {"scope", scope == LeaderboardScope::AllTime ? "alltime" : "default"}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  auto scores = load();
  std::ostringstream msg;
  if (scores.count(lastBoard_))
    msg << "Your best: " << (long long)std::llround(scores[lastBoard_]) << " UFOs";
  else
    msg << "No score posted yet";
  engine_.dialogs.showAlert("LEADERBOARD", msg.str(), {"Close"}, {});
}

}  // namespace skarvel::services
