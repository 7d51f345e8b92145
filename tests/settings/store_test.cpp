#include "settings/store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/file_writer.h"
#include "settings/defaults.h"
#include "test_dir.h"

namespace skarvel::settings {
namespace {

namespace fs = std::filesystem;
using Json = Record::Json;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = skarvel::test::freshTestDir("skarvel-store");
    fs::create_directories(dir_);
    oldTap_ = eng::setConsoleTap([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    eng::Durability::shared().flush();
    eng::setConsoleTap(std::move(oldTap_));
    fs::remove_all(dir_);
  }
  fs::path file() const { return dir_ / "myGameSettings.json"; }
  std::vector<std::string> takeLines() { return std::exchange(lines_, {}); }

  fs::path dir_;
  std::vector<std::string> lines_;
  eng::ConsoleTap oldTap_;
};

TEST_F(StoreTest, FirstStartWritesTheDefaultRecordOnce) {
  Store store(dir_);
  store.bootstrap();
  EXPECT_EQ(takeLines(), std::vector<std::string>{"Created new myGameSettings"});

  const Json onDisk = Json::parse(readFile(file()));
  EXPECT_EQ(onDisk, defaultRecord().json());  // ordered: same keys, same order, same values
  EXPECT_EQ(store.record(), defaultRecord());
  EXPECT_FALSE(fs::exists(dir_ / "myGameSettings.json.tmp"));
}

TEST_F(StoreTest, LaterStartOnlyReadsAndKeepsMissingKeysMissing) {
  const std::string text = R"({"Coin": 25, "Jet": "jet3.png", "soundOn": false})";
  writeFile(file(), text);
  const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(file(), stamp);

  Store store(dir_);
  store.bootstrap();

  EXPECT_TRUE(takeLines().empty());
  EXPECT_EQ(readFile(file()), text);
  EXPECT_EQ(fs::last_write_time(file()), stamp);
  // Beside it only its durable copy, made before any save can replace the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  EXPECT_EQ(readFile(dir_ / "myGameSettings.json.kept"), text);

  const Record& r = store.record();
  EXPECT_EQ(r.json(), Json::parse(text));
  EXPECT_EQ(r.numberOr("Coin", -1), 25);
  EXPECT_TRUE(r.isFalse("soundOn"));
  // Keys the file lacks are not filled in from the defaults.
  EXPECT_FALSE(r.has("musicOn"));
  EXPECT_FALSE(r.isTrue("musicOn"));
  EXPECT_FALSE(r.isFalse("musicOn"));
  EXPECT_FALSE(r.equals("FuelTime", "150"));
  EXPECT_FALSE(r.number("objectSpeed"));
}

TEST_F(StoreTest, ExtraKeysAndForeignKindsSurviveSaves) {
  const std::string text =
      R"({"Coin": 10, "FuelTime": 150, "soundOn": "yes", "Extra": {"deep": [1, null, "x"]},)"
      R"( "Nothing": null, "Ratio": 0.5})";
  writeFile(file(), text);
  Store store(dir_);
  store.bootstrap();

  Record& r = store.record();
  EXPECT_FALSE(r.equals("FuelTime", "150"));
  EXPECT_EQ(r.number("FuelTime"), 150);
  EXPECT_FALSE(r.isTrue("soundOn"));
  EXPECT_FALSE(r.isFalse("soundOn"));

  r.set("Coin", 11);
  ASSERT_TRUE(store.save());
  r.set("Coin", 12);
  ASSERT_TRUE(store.save());

  Json expected = Json::parse(text);
  expected["Coin"] = 12;
  EXPECT_EQ(Json::parse(readFile(file())), expected);

  Store again(dir_);
  again.bootstrap();
  EXPECT_EQ(again.record().json(), expected);
  EXPECT_TRUE(takeLines().empty());
}

TEST_F(StoreTest, UnwritableDirectoryPlaysOnDefaultsAndReportsEachFailedSave) {
  // A regular file where a directory should be stops writes even for root.
  const fs::path blocker = dir_ / "blocker";
  writeFile(blocker, "");
  Store store(blocker / "docs");
  store.bootstrap();
  EXPECT_EQ(takeLines(), std::vector<std::string>{"Create file failed!"});
  EXPECT_EQ(store.record(), defaultRecord());

  store.record().set("Coin", 1234);
  EXPECT_FALSE(store.save());
  std::vector<std::string> lines = takeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("Save myGameSettings failed: ")) << lines[0];
  EXPECT_EQ(store.record().numberOr("Coin", 0), 1234);

  // Once the directory can be written, the next save goes through with the kept change.
  fs::remove(blocker);
  fs::create_directories(blocker / "docs");
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(takeLines().empty());
  EXPECT_EQ(Json::parse(readFile(store.file()))["Coin"], 1234);
}

std::string oversized() {
  std::string s = R"({"pad": ")";
  s.append(kMaxSettingsBytes, 'x');
  return s + "\"}";
}

TEST_F(StoreTest, UnusableFileIsKeptAsideBeforeAnySave) {
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"not json", "{\"Coin\": 5,"},
      {"empty", ""},
      {"array", "[1, 2, 3]"},
      {"string", "\"Coin\""},
      {"binary", std::string("\x00\xff\xfe{", 4)},
      {"deep nesting", "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}"},
      {"larger than 1 MiB", oversized()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    writeFile(file(), row.text);

    Store store(dir_);
    store.bootstrap();
    EXPECT_EQ(store.record(), defaultRecord());
    const std::vector<std::string> lines = takeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept it as myGameSettings.json.bad"), std::string::npos) << lines[0];
    EXPECT_EQ(readFile(dir_ / "myGameSettings.json.bad"), row.text);

    EXPECT_TRUE(store.save());
    EXPECT_EQ(readFile(dir_ / "myGameSettings.json.bad"), row.text);
    eng::Durability::shared().flush();
  }
}

TEST_F(StoreTest, EarlierBackupsAreNeverOverwritten) {
  for (const char* text : {"first", "second", "third"}) {
    writeFile(file(), text);
    Store store(dir_);
    store.bootstrap();
  }
  EXPECT_EQ(readFile(dir_ / "myGameSettings.json.bad"), "first");
  EXPECT_EQ(readFile(dir_ / "myGameSettings.json.bad.1"), "second");
  EXPECT_EQ(readFile(dir_ / "myGameSettings.json.bad.2"), "third");
}

TEST_F(StoreTest, SizeLimitIsOneMebibyte) {
  std::string text = R"({"pad": ")";
  text.append(kMaxSettingsBytes - text.size() - 2, 'x');
  text += "\"}";
  ASSERT_EQ(text.size(), kMaxSettingsBytes);
  writeFile(file(), text);
  Store store(dir_);
  EXPECT_TRUE(store.load().has_value());

  writeFile(file(), text + " ");
  EXPECT_FALSE(store.load().has_value());
  EXPECT_TRUE(fs::exists(dir_ / "myGameSettings.json.bad"));
}

// A file just under the size limit whose values the library writes back longer than the file had them:
// indented one item a line, 1E2 as 100.0, 1E300 as 1e+300, 1.5e-7 as 1.5e-07. What loads must save in
// a form the next start loads, whole and equal.
TEST_F(StoreTest, WhatLoadsStillLoadsAfterASave) {
  const char* items[] = {"0",    "1E2",  "1E300", "1.5e-7",
                         "-0.0", "12e1", "0.1",   "123456789012345678901234567890"};
  for (const char* item : items) {
    SCOPED_TRACE(item);
    std::string text = std::string(R"({"Coin":3,"list":[)") + item;
    const std::string more = std::string(",") + item;
    while (text.size() + more.size() + 2 < kMaxSettingsBytes) text += more;
    text += "]}";
    ASSERT_LE(text.size(), kMaxSettingsBytes);
    writeFile(file(), text);
    Store store(dir_);
    store.bootstrap();
    ASSERT_EQ(store.record().numberOr("Coin", 0), 3);
    store.record().set("Coin", 4);
    ASSERT_TRUE(store.save());
    EXPECT_LE(fs::file_size(file()), kMaxSettingsBytes);
    Store again(dir_);
    again.bootstrap();
    EXPECT_EQ(again.record(), store.record());
    EXPECT_EQ(again.record().json()["list"].back(), Json::parse(text)["list"].back());
    EXPECT_TRUE(takeLines().empty());
  }
}

TEST_F(StoreTest, SomethingElseInTheFilesPlaceIsMovedAsideIntact) {
  fs::create_directories(file() / "inside");
  Store store(dir_);
  store.bootstrap();
  ASSERT_EQ(takeLines().size(), 1u);
  EXPECT_TRUE(fs::exists(dir_ / "myGameSettings.json.bad" / "inside"));
  EXPECT_EQ(store.record(), defaultRecord());
  EXPECT_TRUE(store.save());
}

TEST_F(StoreTest, FileThatCannotBeOpenedIsNeverEmptied) {
  const std::string text = R"({"Coin": 99999})";
  writeFile(file(), text);
  Store store(dir_);
  // What another user's file gives, which root never sees from the mode bits.
  struct Refusing : eng::FileOps {
    fs::path file;
    int open(const char* path, int flags, mode_t mode) override {
      if (fs::path(path) == file && (flags & O_ACCMODE) == O_RDONLY) {
        errno = EACCES;
        return -1;
      }
      return eng::FileOps::open(path, flags, mode);
    }
  } refusing;
  refusing.file = file();
  store.setFileOps(refusing);
  store.bootstrap();
  const std::vector<std::string> lines = takeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot be read (Permission denied); kept it as myGameSettings.json.bad"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(store.record(), defaultRecord());
  EXPECT_TRUE(store.save());
  EXPECT_EQ(readFile(dir_ / "myGameSettings.json.bad"), text);
  eng::Durability::shared().flush();  // before refusing goes
}

TEST_F(StoreTest, StaleTemporaryFileIsRemovedAtStart) {
  const std::string text = R"({"Coin": 7})";
  writeFile(file(), text);
  writeFile(dir_ / "myGameSettings.json.tmp", R"({"Coin": 8, "torn)");
  Store store(dir_);
  store.bootstrap();
  EXPECT_EQ(takeLines(),
            std::vector<std::string>{"Removed a stale myGameSettings.json.tmp left by an interrupted save"});
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "myGameSettings.json.tmp")));
  EXPECT_EQ(store.record().numberOr("Coin", 0), 7);
  EXPECT_EQ(readFile(file()), text);
}

// After a power cut the file can be empty, torn or gone; a whole record kept beside it stands in, with a
// console line: the durable copy, or what an older build's interrupted save left at the fixed temporary
// name, which is then the one whole copy and must not be removed before it has been used.
TEST_F(StoreTest, AnEmptyTornOrMissingFileGivesWayToAWholeKeptRecord) {
  const std::string kept = R"({"Coin": 77, "Jet": "jet2.png"})";
  struct Row {
    const char* name;
    std::optional<std::string> file;
    const char* keptAs;
  };
  const Row rows[] = {{"empty", std::string(), "myGameSettings.json.kept"},
                      {"torn", std::string(R"({"Coin": 78, "Je)"), "myGameSettings.json.kept"},
                      {"missing", std::nullopt, "myGameSettings.json.kept"},
                      {"empty, an older build's temporary file", std::string(), "myGameSettings.json.tmp"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (row.file) writeFile(file(), *row.file);
    writeFile(dir_ / row.keptAs, kept);
    Store store(dir_);
    store.bootstrap();
    EXPECT_EQ(store.record().numberOr("Coin", 0), 77);
    const std::vector<std::string> lines = takeLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), std::string("Restored myGameSettings from ") + row.keptAs),
        lines.end());
    EXPECT_EQ(Json::parse(readFile(file())), Json::parse(kept));
    EXPECT_EQ(Json::parse(readFile(dir_ / "myGameSettings.json.kept")), Json::parse(kept));
    EXPECT_FALSE(fs::exists(dir_ / "myGameSettings.json.tmp"));
  }
}

// A link to nothing is a first start: the record is created where the link points, the link stays a link,
// and the next start reads it. A link into a folder that is not there cannot be created through.
TEST_F(StoreTest, ALinkToNothingIsAFirstStartThroughTheLink) {
  const fs::path elsewhere = dir_ / "synced";
  fs::create_directories(elsewhere);
  fs::create_symlink(fs::path("synced") / "real.json", file());
  {
    Store store(dir_);
    store.bootstrap();
    EXPECT_EQ(takeLines(), std::vector<std::string>{"Created new myGameSettings"});
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
    Json written = Json::parse(readFile(elsewhere / "real.json"));
    EXPECT_EQ(written.size(), kDefaultKeyCount);
    EXPECT_EQ(written["Coin"], 1000);
    EXPECT_EQ(store.record().numberOr("Coin", 0), 1000);
  }
  {
    Store store(dir_);
    store.bootstrap();
    EXPECT_TRUE(takeLines().empty()) << "a later start only reads";
    EXPECT_EQ(store.writeTarget(), elsewhere / "real.json");
  }
  eng::Durability::shared().flush();

  fs::remove(file());
  fs::create_symlink(fs::path("gone") / "real.json", file());
  Store store(dir_);
  store.bootstrap();
  EXPECT_EQ(takeLines(), std::vector<std::string>{"Create file failed!"});
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
  EXPECT_EQ(store.record().numberOr("Coin", 0), 1000);  // the defaults, in memory
  eng::Durability::shared().flush();
}

TEST_F(StoreTest, LinkedSettingsFileIsSavedThroughToItsTarget) {
  // A relative link to a file in another directory, the way a player syncing the file would set it up.
  const fs::path elsewhere = dir_ / "synced";
  fs::create_directories(elsewhere);
  writeFile(elsewhere / "real.json", R"({"Coin": 5})");
  fs::create_symlink(fs::path("synced") / "real.json", file());

  Store store(dir_);
  store.bootstrap();
  EXPECT_TRUE(takeLines().empty());
  EXPECT_EQ(store.record().numberOr("Coin", 0), 5);
  EXPECT_EQ(store.writeTarget(), elsewhere / "real.json");

  store.record().set("Coin", 6);
  ASSERT_TRUE(store.save());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
  EXPECT_EQ(Json::parse(readFile(elsewhere / "real.json")), Json::parse(R"({"Coin": 6})"));
  EXPECT_FALSE(fs::exists(elsewhere / "real.json.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "myGameSettings.json.tmp"));
  eng::Durability::shared().flush();
  // The durable copy sits beside the target, in the same directory as its renames.
  EXPECT_EQ(Json::parse(readFile(elsewhere / "real.json.kept")), Json::parse(R"({"Coin": 6})"));
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 2);
}

TEST_F(StoreTest, FileOfManyKeysLoadsWholeAndInOrder) {
  // Far more keys than the game has: the parse must stay linear (see BM_SettingsLoad) and lose nothing.
  std::string text = "{";
  for (int i = 0; i < 50000; ++i)
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  writeFile(file(), text);
  Store store(dir_);
  store.bootstrap();
  const Record& r = store.record();
  ASSERT_EQ(r.size(), 50000u);
  EXPECT_EQ(r.json().begin().key(), "k0");
  EXPECT_EQ((--r.json().end()).key(), "k49999");
  EXPECT_EQ(r.numberOr("k31415", -1), 31415);
  EXPECT_TRUE(takeLines().empty());
}

// A writer killed at any moment leaves either the old record or the new one, never a torn file.
TEST_F(StoreTest, KilledWriterNeverLeavesATornFile) {
  {
    Store store(dir_);
    store.bootstrap();
  }
  std::mt19937 rng(20240607);
  std::uniform_int_distribution<int> delayUs(0, 2000);
  for (int round = 0; round < 20; ++round) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Store store(dir_);
      store.record() = defaultRecord();
      store.record().set("Extra", std::string(256 * 1024, 'e'));  // big enough for a kill to land mid-write
      for (int i = 0;; ++i) {
        store.record().set("Coin", round * 1000000 + i);
        store.save();
        if (i == 0) (void)!::write(started[1], "s", 1);
      }
    }
    ::close(started[1]);
    char byte = 0;
    const bool saving = ::read(started[0], &byte, 1) == 1;  // kill only once it is saving in earnest
    ::close(started[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(saving);

    const Json j = Json::parse(readFile(file()), nullptr, false);
    ASSERT_TRUE(j.is_object()) << "round " << round;
    ASSERT_GE(j.size(), 92u) << "round " << round;
    EXPECT_GE(j["Coin"].get<double>(), round * 1000000.0) << "round " << round;
  }
}

}  // namespace
}  // namespace skarvel::settings
