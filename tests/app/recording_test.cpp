#include <gtest/gtest.h>

#include <fstream>

#include "engine/automation/recorder.h"
#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "harness.h"

namespace skarvel {
namespace {

// A session across the jet screen, an alert, the shop, the world and speed screens and a flight, by keys,
// taps and an alert answer, recorded; its recording played in a fresh game ends in the very same dump.
TEST(Recording, AReplayOfARecordedSessionEndsInTheSameDump) {
  const std::string session =
      "frames 20\nkey down right\nkey up right\nkey down right\nkey up right\nkey down right\nkey up right\n"
      "frames 5\nkey down return\nkey up return\nframes 5\nalert 2\n"  // the locked jet's offer: "NO"
      "key down left\nkey up left\nframes 30\nkey down return\nkey up return\nframes 60\n"  // shop
      "tap 400 300\nkey down m\nkey up m\nframes 20\nkey down return\nkey up return\nframes 30\n"
      "key down right\nkey up right\nkey down right\nkey up right\nkey down return\nkey up return\n"
      "frames 30\nkey down right\nkey up right\nkey down return\nkey up return\nwait 1200\n"
      "wait 1100\nkey down space\nframes 40\nkey down x\nframes 10\nkey up x\nframes 30\nkey up space\n"
      "frames 60\nkey down p\nkey up p\nframes 20\n";
  nlohmann::json recorded;
  std::filesystem::path rec;
  eng::RecordingHeader header;
  {
    test::Harness h({.seed = 11});
    rec = h.dataDir().parent_path() / (h.dataDir().filename().string() + ".rec");
    eng::carryFiles(h.dataDir(), {"myGameSettings.json"}, header);
    auto script = h.dataDir() / "session.txt";
    std::ofstream(script) << session;
    eng::Recorder r(rec, header);
    h.engine().recorder = &r;
    ASSERT_EQ(eng::runScript(h.engine(), script, [&] { return nlohmann::json(h.settings().json()); }), 0);
    r.finish(h.engine().clock.frame());
    h.engine().recorder = nullptr;
    recorded = h.dump();
    ASSERT_EQ(recorded["scene"], "world_1");
    EXPECT_EQ(recorded["settings"]["musicOn"], false);                                   // M in the shop
    EXPECT_TRUE(h.image("paused.png")->shown());                                         // flown, then P
    EXPECT_NE(recorded["platform"]["effects"].dump().find("laser"), std::string::npos);  // X fired
  }
  auto docs = rec;
  docs.replace_extension(".replay");
  std::string why;
  ASSERT_TRUE(eng::layCarriedFiles(docs, eng::readRecordingHeader(rec), why)) << why;
  {
    test::Harness h({.seed = 11, .dataDir = docs});
    ASSERT_EQ(eng::runScript(h.engine(), rec, [&] { return nlohmann::json(h.settings().json()); }), 0);
    EXPECT_EQ(h.dump(), recorded);
  }
  std::filesystem::remove_all(docs);
  std::filesystem::remove(rec);
}

}  // namespace
}  // namespace skarvel
