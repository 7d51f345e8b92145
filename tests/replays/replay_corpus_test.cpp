#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/recorder.h"
#include "engine/automation/script_runner.h"
#include "harness.h"

namespace skarvel {
namespace {

const std::filesystem::path kCorpus = SKARVEL_REPLAYS_DIR;

std::vector<std::string> recordings() {
  std::vector<std::string> out;
  for (auto& f : std::filesystem::directory_iterator(kCorpus))
    if (f.path().extension() == ".rec") out.push_back(f.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string read(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A recording played as `skarvel --headless --script FILE` plays it: its own seed, options and saves.
struct Replay {
  explicit Replay(const std::filesystem::path& rec) {
    auto header = eng::readRecordingHeader(rec);
    auto value = [&](const char* name, std::string fallback) {
      const std::string* v = eng::headerValue(header, name);
      return v ? *v : fallback;
    };
    docs = std::filesystem::temp_directory_path() /
           ("replay-" + rec.stem().string() + "-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(docs);
    std::string why;
    ok = eng::layCarriedFiles(docs, header, why);
    EXPECT_TRUE(ok) << why;
    h = std::make_unique<test::Harness>(test::HarnessOptions{.startScene = value("start-scene", "menu"),
                                                             .platform = value("platform", "Android"),
                                                             .model = value("model", "TestPhone"),
                                                             .seed = std::stoull(value("seed", "1")),
                                                             .dataDir = docs,
                                                             .keyboard = value("keyboard", "no") == "yes"});
  }
  ~Replay() {
    h.reset();
    std::filesystem::remove_all(docs);
  }
  // The run's result, and why it stopped when it did not play to the end.
  std::pair<int, std::string> play(const std::filesystem::path& rec) {
    eng::ScriptRunner r(
        h->engine(), rec, [this] { return nlohmann::json(h->settings().json()); }, true);
    int rc = r.run();
    return {rc, r.message()};
  }
  std::filesystem::path docs;
  bool ok = false;
  std::unique_ptr<test::Harness> h;
};

// Every recording of the corpus plays to its end with every checksum agreeing: a change of what the game
// does shows at the first second it differs, named by its frame. After a change meant to do so, `make
// rerecord` records the corpus again.
class ReplayCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayCorpus, PlaysWithEveryChecksumAgreeing) {
  const auto rec = kCorpus / (GetParam() + ".rec");
  const std::string text = read(rec);
  // A recording without checksums would pass whatever the game did before its end.
  ASSERT_NE(text.find("\n#= frame 60 "), std::string::npos) << rec << " has no checksums: make rerecord";
  Replay replay(rec);
  ASSERT_TRUE(replay.ok);
  auto [rc, why] = replay.play(rec);
  EXPECT_EQ(rc, 0) << why << "\n(if the change is meant, run `make rerecord` and say why in the commit)";
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReplayCorpus, ::testing::ValuesIn(recordings()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// A recording that no longer agrees with the game stops at the first check that differs and names its frame
// and what differs; the lines after it are not played.
TEST(ReplayChecks, AChangedGameStopsAtTheFirstCheckThatDiffers) {
  const auto rec = kCorpus / "road.rec";
  const std::string text = read(rec);
  struct Case {
    const char* field;  // the word before the value to change in the check of frame 120
    const char* said;
  };
  for (const Case& c : {Case{"tree", "at frame 120: the shown tree differs"},
                        Case{"settings", "at frame 120: the settings record differs"},
                        Case{"scene", "at frame 120: the scene is "}}) {
    SCOPED_TRACE(c.field);
    std::string changed = text;
    size_t at = changed.find("#= frame 120 ");
    ASSERT_NE(at, std::string::npos);
    at = changed.find(std::string(" ") + c.field + " ", at) + std::strlen(c.field) + 2;
    changed[at] = changed[at] == '0' ? '1' : '0';
    auto file = std::filesystem::temp_directory_path() / ("changed-" + std::string(c.field) + ".rec");
    std::ofstream(file) << changed;
    Replay replay(file);
    auto [rc, why] = replay.play(file);
    EXPECT_EQ(rc, eng::ScriptRunner::kDrifted);
    EXPECT_NE(why.find("the game differs from the recording " + std::string(c.said)), std::string::npos)
        << why;
    EXPECT_EQ(replay.h->engine().clock.frame(), 120u);
    std::filesystem::remove(file);
  }
}

}  // namespace
}  // namespace skarvel
