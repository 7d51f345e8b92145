#include "engine/automation/script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/automation/script_runner.h"
#include "harness.h"

namespace skarvel {
namespace {

TEST(Script, AnswersAnAlertAndDumpsTheState) {
  test::Harness h;
  auto script = h.dataDir() / "s.txt";
  auto dump = h.dataDir() / "d.json";
  std::string answer;
  h.engine().dialogs.showAlert("Title", "Message", {"A", "B"}, "B", [&](const eng::AlertEvent& e) {
    answer = e.action + std::to_string(e.index);
  });
  std::ofstream(script) << "# comment\nframes 2\nwait 100  # rounds up to whole frames\ndump "
                        << dump.string() << "\nalert 2\nquit\nframes 1000\n";
  EXPECT_EQ(eng::runScript(h.engine(), script, [] { return nlohmann::json::object(); }), 0);
  EXPECT_EQ(answer, "clicked2");
  std::ifstream in(dump);
  auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j["frame"], 8);
  EXPECT_EQ(j["alert"]["title"], "Title");
  EXPECT_EQ(j["alert"]["buttons"], (nlohmann::json{"A", "B"}));
  EXPECT_EQ(j["scene"], "menu");
  for (const char* k : {"objects", "settings", "platform", "time_ms"}) EXPECT_TRUE(j.contains(k)) << k;
  EXPECT_EQ(h.engine().clock.frame(), 8u);  // quit stopped the script
}

TEST(Script, ABadCommandFailsWithoutCrashing) {
  test::Harness h;
  auto script = h.dataDir() / "bad.txt";
  for (const char* body :
       {"fly 3\n", "touch sideways 1 2\n", "alert 1\n", "frames\n", "frames 1e23\n", "wait 1e300\n",
        "frames -1\n", "wait -0.5\n", "frames nan\n", "frames 1e400\n", "frames 3 4\n", "touch began 1 2 x\n",
        "#= frame 1 scene menu tree zz settings 0\n", "#= frame 1 scene menu\n"}) {
    std::ofstream(script) << "frames 1\n" << body;
    EXPECT_EQ(eng::runScript(h.engine(), script, [] { return nlohmann::json::object(); }), 2) << body;
  }
  // Counts are read before anything runs, so a bad one never spins the clock.
  EXPECT_EQ(h.engine().clock.frame(), 14u);
  EXPECT_EQ(eng::parseScriptLine("frames 1e23").error, "frames needs a number from 0 to 2147483647");
  EXPECT_EQ(eng::parseScriptLine("frames 2147483647").frames, 2147483647L);
  EXPECT_EQ(eng::parseScriptLine("wait 100").frames, 6);
  // Something that is not a file is no script, not an empty one.
  EXPECT_EQ(eng::runScript(h.engine(), h.dataDir(), [] { return nlohmann::json::object(); }), 2);
  EXPECT_EQ(eng::runScript(h.engine(), h.dataDir() / "none.txt", [] { return nlohmann::json::object(); }), 2);
}

// A window's replay runs the same interpreter as a headless run, leaving the frames to the window's loop:
// the same script ends in the same state, and a line that does not fit the game stops both alike.
TEST(Script, AWindowsReplayAndAHeadlessRunOfOneScriptEndAlike) {
  const std::string body =
      "frames 30\ntap 600 220\nframes 5\ntap 650 390\nframes 30\nkey down right\nkey up right\n"
      "wheel 400 240 -1\nframes 0\nframes 12\ntouch began 400 240 3\nframes 2\ntouch ended 400 240 3\n"
      "dump ignored.json\nframes 7\n";
  auto played = [&](bool window, const std::string& text, int& rc) {
    test::Harness h({.seed = 5});
    auto script = h.dataDir() / "s.txt";
    std::ofstream(script) << text;
    auto settings = [&] { return nlohmann::json(h.settings().json()); };
    if (window) {
      eng::ScriptRunner r(h.engine(), script, settings, false);
      while (r.beforeFrame()) h.frames(1);
      rc = r.result();
    } else {
      rc = eng::runScript(h.engine(), script, settings);
    }
    return h.dump();
  };
  int headlessRc = -1, windowRc = -1;
  auto headless = played(false, body, headlessRc);
  EXPECT_EQ(headless["frame"], 86);
  EXPECT_EQ(played(true, body, windowRc), headless);
  EXPECT_EQ(windowRc, 0);
  std::filesystem::remove("ignored.json");
  played(false, body + "alert 1\nframes 50\n", headlessRc);
  EXPECT_EQ(played(true, body + "alert 1\nframes 50\n", windowRc)["frame"], 86);
  EXPECT_EQ(headlessRc, eng::ScriptRunner::kBadLine);
  EXPECT_EQ(windowRc, eng::ScriptRunner::kBadLine);
  std::filesystem::remove("ignored.json");
}

}  // namespace
}  // namespace skarvel
