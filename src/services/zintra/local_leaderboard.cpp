#include "services/zintra/local_leaderboard.h"

#include <cmath>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/file_writer.h"

namespace skarvel::services {

namespace {
constexpr const char* kFile = "leaderboard.json";
constexpr std::size_t kMaxBytes = 64 * 1024;
constexpr const char* kLeaderboardChannel = "leaderboard";
}  // namespace

LocalLeaderboard::LocalLeaderboard(eng::Engine& e, LocalBests bests)
    : engine_(e), bests_(std::move(bests)), view_(e) {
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

namespace {
std::optional<std::map<std::string, double>> parseScores(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  std::map<std::string, double> out;
  for (auto& [k, v] : j.items())
    if (v.is_number()) out[k] = v.get<double>();
  return out;
}
}  // namespace

std::map<std::string, double> LocalLeaderboard::loadScores(const std::filesystem::path& docs,
                                                           eng::FileOps& ops) {
  const std::filesystem::path file = docs / kFile;
  std::string why;
  std::optional<std::string> text = eng::readSmallFile(file, kMaxBytes, why, ops);
  if (text) {
    if (auto scores = parseScores(*text)) return *scores;
    why = "is not a JSON object";
  }
  // A cut before the last save reached the disk can leave the file empty or torn, or its first rename
  // undone: the copy made durable after an earlier save stands in.
  std::string keptWhy;
  if (std::optional<std::string> kept = eng::readSmallFile(eng::keptPath(file), kMaxBytes, keptWhy, ops)) {
    if (auto scores = parseScores(*kept)) {
      if (why != "missing" || !scores->empty())
        eng::consoleLine(std::string(kFile) + " " + why + "; using " + kFile + ".kept");
      return *scores;
    }
  }
  if (why != "missing") eng::consoleLine(std::string(kFile) + " " + why + "; starting it afresh");
  return {};
}

bool LocalLeaderboard::storeScores(const std::filesystem::path& docs,
                                   const std::map<std::string, double>& scores, eng::FileOps& ops,
                                   eng::Durability* durability) {
  const std::filesystem::path file = docs / kFile;
  std::string text = nlohmann::json(scores).dump();
  std::filesystem::path old;
  if (auto failure = eng::replaceFile(file, text, ops, durability ? &old : nullptr)) {
    eng::consoleLine("Could not save " + std::string(kFile) + ": " + *failure);
    return false;
  }
  if (durability) durability->keep(file, std::move(text), ops, old);
  return true;
}

std::map<std::string, double> LocalLeaderboard::load() const { return loadScores(engine_.documentsDir()); }

void LocalLeaderboard::store(const std::map<std::string, double>& scores) const {
  storeScores(engine_.documentsDir(), scores, eng::systemFileOps(), &eng::Durability::shared());
}

void LocalLeaderboard::setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) {
  calls_.push_back({{"call", "setHighScore"}, {"leaderboard", std::string(leaderboardId)}, {"value", value}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  std::string board(leaderboardId);
  auto scores = load();
  // A high score only ever rises, as on the real services.
  if (std::isfinite(value) && (!scores.count(board) || scores[board] < value)) {
    scores[board] = value;
    store(scores);
  }
  engine_.later([onPosted] {
    if (onPosted) onPosted({});
  });
}

void LocalLeaderboard::showLeaderboards(LeaderboardScope scope, std::string_view leaderboardId) {
  calls_.push_back({{"call", "showLeaderboards"},
                    {"scope", scope == LeaderboardScope::AllTime ? "alltime" : "default"},
                    {"leaderboard", std::string(leaderboardId)}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  BoardContent c;
  c.state = BoardContent::State::Local;
  if (bests_) c.bests = bests_();
  view_.open(c);
}

}  // namespace skarvel::services
