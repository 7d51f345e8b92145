// What a power cut can leave of a burst of saves, checked the way file systems are tested: every file
// operation of the burst is recorded, every state a crash could leave is built from the record, and the
// game starts on each.
//
// The crash model (what may be on the disk after a cut at any point of the record):
// - A file's data reaches the disk only when it is synced (fdatasync). Data written and not synced since
//   may be missing, partly written (a prefix) or whole.
// - A change of names (a create, rename, exchange or unlink) reaches the disk only when the directory is
//   synced; a directory sync makes every earlier change of names durable. Changes not synced since may or
//   may not have happened, each independently of the others (every subset, applied in their order; one
//   whose source is gone in that subset does nothing).
// - A save is durable once its bytes are whole at the file's name or its kept copy's in the state the disk
//   holds after the last syncs (data and names both synced).
// The start on every state must find a whole record no older than the last durable save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/file_writer.h"
#include "services/zintra/local_leaderboard.h"
#include "settings/defaults.h"
#include "settings/store.h"
#include "test_dir.h"

namespace skarvel::test {
namespace {

namespace fs = std::filesystem;

struct Op {
  enum Kind { Create, Write, Sync, DirSync, Rename, Exchange, Unlink } kind;
  std::string a, b;  // names in the directory
  int inode = -1;
  std::string data;
  bool changesNames() const { return kind == Create || kind == Rename || kind == Exchange || kind == Unlink; }
};

using Names = std::map<std::string, int>;  // name -> inode

// Does every call for real and notes it as the crash model sees it. One directory only.
class Recorder : public eng::FileOps {
 public:
  explicit Recorder(fs::path dir) : dir_(std::move(dir)) {
    for (auto& e : fs::directory_iterator(dir_)) {
      int id = next_++;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      initialNames[e.path().filename().string()] = id;
      initialData[id] = ss.str();
    }
    names_ = initialNames;
  }

  int open(const char* path, int flags, mode_t mode) override {
    int fd = eng::FileOps::open(path, flags, mode);
    if (fd < 0) return fd;
    fs::path p(path);
    if (flags & O_DIRECTORY) {
      fds_[fd] = kDir;
    } else if (flags & O_CREAT) {
      int id = next_++;
      names_[name(p)] = id;
      fds_[fd] = id;
      note({Op::Create, name(p), "", id, ""});
    } else {
      auto it = names_.find(name(p));
      fds_[fd] = it == names_.end() ? -1 : it->second;
    }
    return fd;
  }
  ssize_t write(int fd, const void* data, std::size_t size) override {
    ssize_t n = eng::FileOps::write(fd, data, size);
    if (n > 0)
      note({Op::Write, "", "", fds_[fd], std::string(static_cast<const char*>(data), std::size_t(n))});
    return n;
  }
  int close(int fd) override {
    fds_.erase(fd);
    return eng::FileOps::close(fd);
  }
  int fdatasync(int fd) override {
    int r = eng::FileOps::fdatasync(fd);
    if (r == 0 && fds_[fd] >= 0) note({Op::Sync, "", "", fds_[fd], ""});
    return r;
  }
  int fsync(int fd) override {
    int r = eng::FileOps::fsync(fd);
    if (r == 0) note(fds_[fd] == kDir ? Op{Op::DirSync} : Op{Op::Sync, "", "", fds_[fd], ""});
    return r;
  }
  int rename(const char* from, const char* to) override {
    int r = eng::FileOps::rename(from, to);
    if (r == 0) note({Op::Rename, name(from), name(to)});
    return r;
  }
  int exchange(const char* a, const char* b) override {
    int r = eng::FileOps::exchange(a, b);
    if (r == 0) note({Op::Exchange, name(a), name(b)});
    return r;
  }
  int unlink(const char* path) override {
    int r = eng::FileOps::unlink(path);
    if (r == 0) note({Op::Unlink, name(path)});
    return r;
  }

  Names initialNames;
  std::map<int, std::string> initialData;
  std::vector<Op> ops;
  std::function<void(const Op&)> after;  // runs after each op is noted (to put a save inside a sync)

 private:
  static constexpr int kDir = -2;
  static std::string name(const fs::path& p) { return p.filename().string(); }
  static void apply(Names& names, const Op& op) {
    switch (op.kind) {
      case Op::Create:
        names[op.a] = op.inode;
        break;
      case Op::Rename:
        if (names.count(op.a) && op.a != op.b) names[op.b] = names[op.a], names.erase(op.a);
        break;
      case Op::Exchange:
        if (names.count(op.a) && names.count(op.b)) std::swap(names[op.a], names[op.b]);
        break;
      case Op::Unlink:
        names.erase(op.a);
        break;
      default:
        break;
    }
  }
  void note(Op op) {
    apply(names_, op);
    ops.push_back(op);
    if (after) after(ops.back());
  }
  friend class CrashStates;
  fs::path dir_;
  Names names_;
  std::map<int, int> fds_;
  int next_ = 0;
};

// Every state a crash after each op of the record could leave, each as name -> bytes.
class CrashStates {
 public:
  using State = std::map<std::string, std::string>;
  struct Point {
    std::size_t after;  // ops done
    State durable;      // what the last syncs made sure of
    std::set<State> possible;
  };

  static std::vector<Point> of(const Recorder& r) {
    std::vector<Point> points;
    for (std::size_t k = 0; k <= r.ops.size(); ++k) points.push_back(at(r, k));
    return points;
  }

 private:
  static Point at(const Recorder& r, std::size_t k) {
    std::size_t lastDirSync = 0;  // ops before this index have durable names
    for (std::size_t i = 0; i < k; ++i)
      if (r.ops[i].kind == Op::DirSync) lastDirSync = i + 1;
    Names durable = r.initialNames;
    std::vector<const Op*> pending;
    for (std::size_t i = 0; i < k; ++i) {
      if (!r.ops[i].changesNames()) continue;
      if (i < lastDirSync)
        Recorder::apply(durable, r.ops[i]);
      else
        pending.push_back(&r.ops[i]);
    }
    // Each inode's bytes at k, and whether they are all synced.
    std::map<int, std::string> data = r.initialData;
    std::map<int, bool> synced;
    for (auto& [id, _] : r.initialData) synced[id] = true;
    for (std::size_t i = 0; i < k; ++i) {
      const Op& op = r.ops[i];
      if (op.kind == Op::Create) data[op.inode], synced[op.inode] = false;
      if (op.kind == Op::Write) data[op.inode] += op.data, synced[op.inode] = false;
      if (op.kind == Op::Sync) synced[op.inode] = true;
    }
    Point p;
    p.after = k;
    for (auto& [name, id] : durable)
      if (synced[id]) p.durable[name] = data[id];
    EXPECT_LE(pending.size(), 12u) << "too many unsynced changes of names to try every subset";
    for (std::size_t mask = 0; mask < (std::size_t(1) << pending.size()); ++mask) {
      Names names = durable;
      for (std::size_t i = 0; i < pending.size(); ++i)
        if (mask & (std::size_t(1) << i)) Recorder::apply(names, *pending[i]);
      // Unsynced data: missing, half of it, or whole.
      std::vector<std::pair<std::string, std::vector<std::string>>> choices;
      for (auto& [name, id] : names) {
        const std::string& d = data[id];
        if (synced[id])
          choices.push_back({name, {d}});
        else
          choices.push_back({name, {std::string(), d.substr(0, d.size() / 2), d}});
      }
      State s;
      expand(choices, 0, s, p.possible);
    }
    return p;
  }
  static void expand(const std::vector<std::pair<std::string, std::vector<std::string>>>& choices,
                     std::size_t i, State& s, std::set<State>& out) {
    if (i == choices.size()) {
      out.insert(s);
      return;
    }
    for (const std::string& c : choices[i].second) {
      s[choices[i].first] = c;
      expand(choices, i + 1, s, out);
    }
    s.erase(choices[i].first);
  }
};

void writeState(const fs::path& dir, const CrashStates::State& s) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (auto& [name, bytes] : s) std::ofstream(dir / name, std::ios::binary) << bytes;
}

// One of the two records: how a burst saves it, and what a start finds (-1: no record, the defaults).
struct RecordFile {
  const char* name;
  std::function<void(const fs::path& docs, eng::FileOps& ops, eng::Durability* d, int value)> save;
  std::function<int(const fs::path& docs)> start;
  // The value a state's bytes for the file hold, or -1.
  std::function<int(const std::string& bytes)> value;
};

int coinOf(const std::string& bytes) {
  auto j = nlohmann::json::parse(bytes, nullptr, false);
  return j.is_object() && j.contains("Coin") && j["Coin"].is_number() ? j["Coin"].get<int>() : -1;
}
int bestOf(const std::string& bytes) {
  auto j = nlohmann::json::parse(bytes, nullptr, false);
  return j.is_object() && j.contains("board") && j["board"].is_number() ? int(j["board"].get<double>()) : -1;
}

RecordFile settingsRecord() {
  return {"myGameSettings.json",
          [](const fs::path& docs, eng::FileOps& ops, eng::Durability* d, int v) {
            settings::Store store(docs);
            store.setFileOps(ops);
            store.setDurability(d);
            store.record() = settings::defaultRecord();
            store.record().set("Coin", v);
            ASSERT_TRUE(store.save());
          },
          [](const fs::path& docs) {
            settings::Store store(docs);
            store.setDurability(nullptr);  // the check reads only; no sync needed
            store.bootstrap();
            int coin = int(store.record().numberOr("Coin", -1));
            return coin == 1000 ? -1 : coin;  // the default record's coins: nothing was found
          },
          coinOf};
}

RecordFile leaderboardRecord() {
  return {"leaderboard.json",
          [](const fs::path& docs, eng::FileOps& ops, eng::Durability* d, int v) {
            ASSERT_TRUE(services::LocalLeaderboard::storeScores(docs, {{"board", double(v)}}, ops, d));
          },
          [](const fs::path& docs) {
            auto scores = services::LocalLeaderboard::loadScores(docs);
            return scores.count("board") ? int(scores["board"]) : -1;
          },
          bestOf};
}

class CrashState : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = freshTestDir("skarvel-crash");
    fs::create_directories(docs());
    old_ = eng::setConsoleTap([](const std::string&) {});
  }
  void TearDown() override {
    eng::setConsoleTap(std::move(old_));
    fs::remove_all(root_);
  }
  fs::path docs() const { return root_ / "docs"; }

  // Runs a burst of saves of file with durability on (the game) or off (the store as it was: the swap
  // alone, nothing synced), and returns the crash states that lose the record: "after N ops: found X,
  // last durable Y".
  std::vector<std::string> lostStates(const RecordFile& file, bool durable) {
    // A start on a durable record: the state every later cut falls back to at worst.
    fs::remove_all(docs());
    fs::create_directories(docs());
    file.save(docs(), eng::systemFileOps(), nullptr, 5000);
    // (The record takes what is there at the start as durable.)
    if (durable) {
      EXPECT_FALSE(eng::Durability::keepNow(docs() / file.name, readBytes(docs() / file.name)));
    }

    Recorder rec(docs());
    eng::Durability d(eng::Durability::Mode::Manual);
    eng::Durability* dur = durable ? &d : nullptr;
    int next = 5001;
    auto save = [&] { file.save(docs(), rec, dur, next++); };
    save();
    save();
    d.runPending();
    save();
    // A save while the background is between writing the kept copy and syncing the directory.
    bool injected = false;
    rec.after = [&](const Op& op) {
      if (op.kind == Op::Sync && !injected) {
        injected = true;
        save();
      }
    };
    d.runPending();
    rec.after = nullptr;
    save();

    std::vector<std::string> lost;
    // The states are built in memory when the machine has a memory filesystem: thousands of them.
    const fs::path check = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : root_) /
                           (root_.filename().string() + "-check");
    std::size_t states = 0;
    for (const CrashStates::Point& p : CrashStates::of(rec)) {
      int lastDurable = -1;
      for (auto& [name, bytes] : p.durable)
        if (name == file.name || name == std::string(file.name) + ".kept")
          lastDurable = std::max(lastDurable, file.value(bytes));
      for (const CrashStates::State& s : p.possible) {
        ++states;
        writeState(check, s);
        int found = file.start(check);
        if (found < lastDurable || found < 0)
          lost.push_back("after " + std::to_string(p.after) + " ops: found " + std::to_string(found) +
                         ", last durable " + std::to_string(lastDurable));
      }
    }
    EXPECT_GT(states, 100u);
    fs::remove_all(check);
    std::printf("%s: %zu crash states, %zu lose the record\n", file.name, states, lost.size());
    return lost;
  }

  static std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path root_;
  eng::ConsoleTap old_;
};

TEST_F(CrashState, TheSettingsRecordIsNeverLostAndAtMostOneDurableSaveOld) {
  EXPECT_EQ(lostStates(settingsRecord(), true), std::vector<std::string>{});
}

TEST_F(CrashState, TheLeaderboardIsNeverLostAndAtMostOneDurableSaveOld) {
  EXPECT_EQ(lostStates(leaderboardRecord(), true), std::vector<std::string>{});
}

// The check itself: the swap alone, with nothing synced and no kept copy (how both files were written
// before), loses the record in some states.
TEST_F(CrashState, WithoutTheBackgroundSyncACutLosesTheRecord) {
  EXPECT_FALSE(lostStates(settingsRecord(), false).empty());
  EXPECT_FALSE(lostStates(leaderboardRecord(), false).empty());
}

}  // namespace
}  // namespace skarvel::test
