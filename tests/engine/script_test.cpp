#include "engine/automation/script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/automation/script.h"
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
  for (const char* body : {"fly 3\n", "touch sideways 1 2\n", "alert 1\n", "frames\n", "frames 1e23\n",
                           "wait 1e300\n", "frames -1\n", "wait -0.5\n", "frames nan\n", "frames 1e400\n",
                           "frames 3 4\n", "touch began 1 2 x\n"}) {
    std::ofstream(script) << "frames 1\n" << body;
    EXPECT_EQ(eng::runScript(h.engine(), script, [] { return nlohmann::json::object(); }), 2) << body;
  }
  // Counts are read before anything runs, so a bad one never spins the clock.
  EXPECT_EQ(h.engine().clock.frame(), 12u);
  EXPECT_EQ(eng::parseScriptLine("frames 1e23").error, "frames needs a number from 0 to 2147483647");
  EXPECT_EQ(eng::parseScriptLine("frames 2147483647").frames, 2147483647L);
  EXPECT_EQ(eng::parseScriptLine("wait 100").frames, 6);
  // Something that is not a file is no script, not an empty one.
  EXPECT_EQ(eng::runScript(h.engine(), h.dataDir(), [] { return nlohmann::json::object(); }), 2);
  EXPECT_EQ(eng::runScript(h.engine(), h.dataDir() / "none.txt", [] { return nlohmann::json::object(); }), 2);
}

}  // namespace
}  // namespace skarvel
