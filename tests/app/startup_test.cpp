/*
 * Checks the share links built for a platform name, then the order of events at start-up. The
 * settings file has to exist by the time the first scene's builder runs, while the game service is
 * initialised only once frames run, and only once. The last tests walk the scene registry, first
 * by a fixed list of names and then by opening whatever it holds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/links.h"
#include "engine/platform/backends.h"
#include "harness.h"

namespace skarvel {
namespace {

TEST(ShareLinks, StoreLinkFollowsThePlatform) {
  struct Case {
    const char* platform;
    bool appStore;
  } cases[] = {{"Android", false}, {"iPhone OS", true}, {"Linux", false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.platform);
    ShareLinks l = buildShareLinks(c.platform);
    // The expected address comes from the same ShareLinks, so the loop checks which store is
    // chosen; the form of the addresses is checked after it.
    const std::string& store = c.appStore ? l.twitterURL : l.androidURL;
    // Comparing from the marker to the end also proves that nothing follows the store address.
    // With no marker, find gives npos and substr throws, which fails the test.
    EXPECT_EQ(l.twitterURLtwo.substr(l.twitterURLtwo.find("?text=")),
              "?text=Download+this+fun+and+addictive+game. " + store);
    EXPECT_EQ(l.googlePlusURL.substr(l.googlePlusURL.find("?url=")), "?url= " + store);
    // Facebook carries the Google Play address everywhere.
    EXPECT_NE(l.facebookURL.find("&p[url]=" + l.androidURL + "&p[summary]="), std::string::npos);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(l.facebookURL.rfind("http://", 0), 0u);
  }
  ShareLinks l = buildShareLinks("Android");
  EXPECT_NE(l.twitterURL.find("/us/app/"), std::string::npos);
  EXPECT_EQ(l.twitterURL.substr(l.twitterURL.size() - 10), "?ls=1&mt=8");
  EXPECT_NE(l.androidURL.find("/store/apps/details?id="), std::string::npos);
}

TEST(StartUp, SettingsFileExistsBeforeTheFirstSceneIsBuilt) {
  test::Harness h({.startScene = "menu"});
  EXPECT_EQ(h.scene(), "menu");
  ASSERT_TRUE(h.fileSettings().is_object());
  EXPECT_EQ(h.fileSettings().size(), 92u);
  EXPECT_EQ(h.console.front(), "Created new myGameSettings");
}

TEST(StartUp, FirstSceneSeesTheBootstrappedRecord) {
  auto dir = std::filesystem::temp_directory_path() / ("skarvel-startup-order-" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id could already hold a settings file, and
  // the test would then pass without start-up creating one.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::EngineOptions eo;
  eo.dataDir = dir;
  eo.assetsDir = SKARVEL_DEFAULT_ASSETS;
  eo.platform = "Android";
  eng::Engine engine(eo, eng::makeHeadlessBackend());
  Game game(engine);
  bool fileWhenBuilt = false;
  // The builder records the state while it runs. A check made only after start would also pass if
  // the file were written after the scene was built.
  engine.scenes.registerScene("probe", [&](eng::SceneContext&) {
    fileWhenBuilt = engine.fileExists("myGameSettings.json") && game.app().settings().size() == 92;
    return eng::newGroup();
  });
  game.start("probe");
  EXPECT_TRUE(fileWhenBuilt);
  std::filesystem::remove_all(dir);
}

TEST(StartUp, ApplicationStartInitialisesTheGameServiceOnce) {
  test::Harness h;
  auto calls = [&] {
    int n = 0;
    // The comparison adds 1 for an init entry and 0 for any other call on the channel.
    for (auto& c : h.engine().log.channel("leaderboard")) n += c["call"] == "init";
    return n;
  };
  EXPECT_EQ(calls(), 0);  // nothing in start-up waits for the event
  h.frames(3);
  EXPECT_EQ(calls(), 1);
  // A second start event, sent by hand, must not add another init call.
  h.engine().systemEvent("applicationStart");
  h.frames(2);
  EXPECT_EQ(calls(), 1);
}

TEST(StartUp, EverySceneNameIsRegistered) {
  test::Harness h;
  for (const char* n : {"menu", "upgrade_items", "terrain", "speed", "please_wait", "custom_design",
                        "buy_gold", "watch_video", "more", "world_1", "world_2", "world_3", "world_4",
                        "world_5", "world_6", "world_7", "world_8"})
    EXPECT_TRUE(h.engine().scenes.has(n)) << n;
}

TEST(StartUp, NoRegisteredSceneIsStillAPlaceholder) {
  test::Harness h;
  for (const std::string& name : h.engine().scenes.names()) {
    h.engine().runHandler([&] { h.engine().scenes.gotoScene(name); });
    // This has to hold first: on the wrong scene the search for the name below would find nothing
    // and pass for no reason.
    ASSERT_EQ(h.scene(), name);
    // A placeholder is a plain screen that shows nothing but its own name.
    EXPECT_EQ(h.text(name), nullptr) << name << " is still a placeholder";
  }
}

}  // namespace
}  // namespace skarvel
