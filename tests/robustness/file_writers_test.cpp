// Every file the game writes, against what a hostile or broken documents directory holds: things planted
// at the temporary names, a full disk, a read-only filesystem.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/png_check.h"
#include "engine/assets/png_write.h"
#include "engine/core/console.h"
#include "engine/core/file_writer.h"
#include "engine/platform/desktop_prefs.h"
#include "file_faults.h"
#include "services/zintra/local_leaderboard.h"
#include "settings/defaults.h"
#include "settings/store.h"
#include "test_dir.h"

namespace skarvel::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// One of the game's writers: saves version v of its file in docs, and reads back which version is there.
struct Writer {
  const char* file;
  bool printsLine;  // the pictures' callers print their own line (the designer's, the capture's)
  std::function<bool(const fs::path& docs, int v)> save;
  std::function<int(const fs::path& docs)> version;
};

bool savePicture(const fs::path& file, int v) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, v, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  bool ok = !eng::writePngReplacing(s, file);
  SDL_FreeSurface(s);
  return ok;
}
int pictureVersion(const fs::path& file) {
  eng::CheckedPng png = eng::loadCheckedPng(file);
  return png ? png.width : -1;
}

std::vector<Writer> writers() {
  return {
      {"myGameSettings.json", true,
       [](const fs::path& docs, int v) {
         settings::Store store(docs);
         store.record() = settings::defaultRecord();
         store.record().set("Coin", v);
         return store.save();
       },
       [](const fs::path& docs) {
         auto j = nlohmann::json::parse(readFile(docs / "myGameSettings.json"), nullptr, false);
         return j.is_object() && j.contains("Coin") ? j["Coin"].get<int>() : -1;
       }},
      {"leaderboard.json", true,
       [](const fs::path& docs, int v) {
         return services::LocalLeaderboard::storeScores(docs, {{"board", double(v)}}, eng::systemFileOps(),
                                                        &eng::Durability::shared());
       },
       [](const fs::path& docs) {
         auto scores = services::LocalLeaderboard::loadScores(docs);
         return scores.count("board") ? int(scores["board"]) : -1;
       }},
      {"window.json", true,
       [](const fs::path& docs, int v) { return eng::saveWindowPlace(docs, {.width = v, .height = 480}); },
       [](const fs::path& docs) {
         auto p = eng::loadWindowPlace(docs);
         return p ? p->width : -1;
       }},
      {"customJet.png", false,
       [](const fs::path& docs, int v) { return savePicture(docs / "customJet.png", v); },
       [](const fs::path& docs) { return pictureVersion(docs / "customJet.png"); }},
      {"score.png", false, [](const fs::path& docs, int v) { return savePicture(docs / "score.png", v); },
       [](const fs::path& docs) { return pictureVersion(docs / "score.png"); }},
  };
}

class FileWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = freshTestDir("skarvel-writers");
    fs::create_directories(docs());
    writeFile(outside(), "not the game's");
    old_ = eng::setConsoleTap([this](const std::string& l) { lines_.push_back(l); });
  }
  void TearDown() override {
    eng::Durability::shared().flush();
    eng::setConsoleTap(std::move(old_));
    fs::remove_all(root_);
  }
  fs::path docs() const { return root_ / "docs"; }
  fs::path outside() const { return root_ / "outside.txt"; }
  std::vector<std::string> takeLines() { return std::exchange(lines_, {}); }
  // What lies beside the writer's file but its kept copy and what a case planted: temporaries left behind.
  std::vector<std::string> leftovers(const Writer& w, const std::vector<fs::path>& planted) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(docs())) {
      std::string n = e.path().filename().string();
      if (!n.starts_with(std::string(w.file) + ".") || n == std::string(w.file) + ".kept") continue;
      if (std::find(planted.begin(), planted.end(), e.path()) != planted.end()) continue;
      out.push_back(n);
    }
    return out;
  }

  fs::path root_;
  std::vector<std::string> lines_;
  eng::ConsoleTap old_;
};

// Planted at the fixed temporary name of older builds and at the name the writer tries next: a FIFO (a
// blocking open would hang the game), a link to a file outside the documents directory (followed, it
// would be overwritten), a directory (it would block every save). Each is passed over.
TEST_F(FileWriters, NothingPlantedAtATemporaryNameHangsRedirectsOrBlocksASave) {
  enum class Plant { Fifo, LinkOutside, Directory };
  for (const Writer& w : writers()) {
    for (Plant plant : {Plant::Fifo, Plant::LinkOutside, Plant::Directory}) {
      const char* kind = plant == Plant::Fifo          ? " fifo"
                         : plant == Plant::LinkOutside ? " link"
                                                       : " directory";
      SCOPED_TRACE(std::string(w.file) + kind);
      ASSERT_TRUE(w.save(docs(), 10));
      std::vector<fs::path> planted{docs() / (std::string(w.file) + ".tmp"),
                                    docs() / (std::string(w.file) + ".planted0000a.tmp")};
      for (const fs::path& p : planted) {
        if (plant == Plant::Fifo) {
          ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
        } else if (plant == Plant::LinkOutside) {
          fs::create_symlink(outside(), p);
        } else {
          fs::create_directory(p);
        }
      }
      eng::setTemporaryNamesForTest({"planted0000a"});
      takeLines();
      EXPECT_TRUE(w.save(docs(), 11));
      EXPECT_EQ(w.version(docs()), 11);
      EXPECT_EQ(readFile(outside()), "not the game's");
      EXPECT_TRUE(takeLines().empty());
      eng::Durability::shared().flush();
      EXPECT_EQ(leftovers(w, planted), std::vector<std::string>{});
      for (const fs::path& p : planted) {
        EXPECT_EQ(fs::is_fifo(fs::symlink_status(p)), plant == Plant::Fifo);
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(p)), plant == Plant::LinkOutside);
        EXPECT_EQ(fs::is_directory(fs::symlink_status(p)), plant == Plant::Directory);
        fs::remove(p);
      }
      eng::setTemporaryNamesForTest({});
    }
  }
}

// A full disk and a read-only filesystem (injected: root cannot be refused by mode bits): the save fails
// with one console line naming the file, the old file is intact, nothing is left behind, and the next save
// once the cause is gone succeeds.
TEST_F(FileWriters, AFullOrReadOnlyDiskKeepsTheOldFileAndTheNextSaveSucceeds) {
  for (const Writer& w : writers()) {
    for (DiskFault fault : {DiskFault::Full, DiskFault::ReadOnly}) {
      SCOPED_TRACE(std::string(w.file) + (fault == DiskFault::Full ? " full" : " read-only"));
      ASSERT_TRUE(w.save(docs(), 20));
      eng::Durability::shared().flush();
      const std::string before = readFile(docs() / w.file);
      takeLines();
      {
        FaultyDisk disk(docs(), fault);
        EXPECT_FALSE(w.save(docs(), 21));
        EXPECT_EQ(readFile(docs() / w.file), before);
        std::vector<std::string> lines = takeLines();
        if (w.printsLine) {
          ASSERT_EQ(lines.size(), 1u);
          EXPECT_NE(lines[0].find(fs::path(w.file).stem().string()), std::string::npos) << lines[0];
          EXPECT_NE(
              lines[0].find(fault == DiskFault::Full ? "No space left on device" : "Read-only file system"),
              std::string::npos)
              << lines[0];
        }
        EXPECT_EQ(leftovers(w, {}), std::vector<std::string>{});
      }
      EXPECT_EQ(w.version(docs()), 20);
      EXPECT_TRUE(w.save(docs(), 22));
      EXPECT_EQ(w.version(docs()), 22);
      EXPECT_TRUE(takeLines().empty());
    }
  }
}

// The same on a real small disk, where the machine lets us mount one (root outside a locked-down container).
TEST_F(FileWriters, ARealFullDiskKeepsTheOldFile) {
  if (::geteuid() != 0 || ::mount("tmpfs", docs().c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  struct Unmount {
    fs::path p;
    ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
  } unmount{docs()};
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.file);
    ASSERT_TRUE(w.save(docs(), 30));
    eng::Durability::shared().flush();
    const std::string before = readFile(docs() / w.file);
    {
      std::ofstream fill(docs() / "filler", std::ios::binary);
      std::string block(4096, 'f');
      while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
      }
    }
    takeLines();
    EXPECT_FALSE(w.save(docs(), 31));
    EXPECT_EQ(readFile(docs() / w.file), before);
    if (w.printsLine) {
      EXPECT_EQ(takeLines().size(), 1u);
    }
    fs::remove(docs() / "filler");
    EXPECT_TRUE(w.save(docs(), 32));
    EXPECT_EQ(w.version(docs()), 32);
    eng::Durability::shared().flush();
  }
}

// Saves do not wake the background sync (a wake can cost the saving frame its core); it finds them itself,
// whether it had gone to sleep after a long quiet or was still looking for work, and nothing needs a flush.
TEST_F(FileWriters, TheBackgroundSyncKeepsSavesWithoutBeingAsked) {
  eng::Durability d;
  const fs::path file = docs() / "record.json";
  auto keptAfterSave = [&](const std::string& bytes) {
    const std::size_t before = d.finished();
    ASSERT_FALSE(eng::replaceFile(file, bytes));
    d.keep(file, bytes);
    // Bounded well past the longest a burst may hold it back (ten seconds).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (d.finished() == before && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(d.finished(), before + 1);
    EXPECT_EQ(readFile(eng::keptPath(file)), bytes);
  };
  keptAfterSave("{\"first\":1}");   // the thread slept since it started
  keptAfterSave("{\"second\":2}");  // a save a moment ago: it is still looking for work
}

}  // namespace
}  // namespace skarvel::test
