/*
 * Checks the world that flies the player's own drawing: how the saved picture becomes the jet,
 * what flies when it cannot be used, and how the game-over panel leads back to the drawing screen.
 * Each test builds a Game, which gives the engine its own documents directory and removes it
 * afterwards. A test starts in the flight or reaches it from the drawing screen, calls go to begin
 * flying, and then reads the live scene. Two tests put world_1 through the same steps for
 * contrast.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "designer_support.h"
#include "flight/flight_scene.h"

namespace skarvel::test {
namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

// The random number beside the process id keeps directories apart within one process too. That
// matters because one Game can be built while another is still being set up, as the truncated
// picture case does.
fs::path freshDir() {
  std::random_device rd;
  fs::path d = fs::temp_directory_path() /
               ("skarvel-world8-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(d);
  return d;
}

// The game in a documents directory of the test's own, which may hold a picture before start-up.
struct Game {
  explicit Game(const std::string& scene, const std::function<void(const fs::path&)>& prepare = {},
                nlohmann::json changes = nlohmann::json::object())
      : dir(freshDir()) {
    // Has to run before the harness is built, so that a picture it lays down is there when the
    // game starts. The world and the rate setting are written over whatever the caller passed in
    // changes.
    if (prepare) prepare(dir);
    changes["world"] = "world_8";
    changes["RateAppInAppStore"] = true;  // no rate prompt in the way
    h = std::make_unique<Harness>(
        HarnessOptions{.startScene = scene, .settingsFile = recordWith(changes), .dataDir = dir});
  }
  ~Game() {
    // Members are destroyed after this body, so the harness is let go by hand first. Otherwise the
    // game would still be running while its directory is removed.
    h.reset();
    fs::remove_all(dir);
  }
  // Looked up afresh on each call, because the current scene changes during a test. Use it, and
  // jet with it, only while a flight is the current scene.
  flight::FlightScene& s() { return *h->engine().scenes.current()->kept<flight::FlightScene>(); }
  eng::Sprite& jet() { return *s().jet.sprite; }
  double jetWidth() { return jet().width() * jet().xScale(); }
  double jetHeight() { return jet().height() * jet().yScale(); }
  // Waits out the glide, then GO.
  void go() {
    h->waitMs(1000);
    h->tap(740, 420);
  }
  // Lets the jet fly without input, a frame at a time, until it crashes or maxFrames have passed.
  // The state is read again after the loop, so a crash on the last frame still counts.
  bool crash(int maxFrames = 1500) {
    for (int i = 0; i < maxFrames && s().run.state() != flight::RunState::Crashed; ++i) h->frames(1);
    return s().run.state() == flight::RunState::Crashed;
  }
  int linesContaining(const std::string& part) const {
    int n = 0;
    // The comparison adds 1 for a line that holds the text and 0 for one that does not, so a line
    // counts once however often the text occurs in it.
    for (auto& l : h->console) n += l.find(part) != std::string::npos;
    return n;
  }

  fs::path dir;
  std::unique_ptr<Harness> h;
};

TEST(World8, FliesTheLatestDrawingAsAStillJetOverItsCanvasColour) {
  Game g("custom_design", {}, {{"Color_C_R", 40}, {"Color_C_G", 90}, {"Color_C_B", 160}});
  Harness& h = *g.h;
  // A first picture with a short stroke near the top, then a second with a thick stroke through the middle.
  stroke(h, 300, 120, 500, 120, 2);
  press(h, "color_save.png");
  press(h, "color_arrow.png");
  // Position 540 is in the slider's last band, 525 to 550, so the second stroke is drawn 30 wide.
  h.drag(265, kKnobY, 540, kKnobY, 1);
  h.frames(1);
  press(h, "color_hide.png");
  // Screen y 240 is picture row 160, the middle of its 320 rows. The first picture's stroke was at
  // screen y 120, row 40, so brush colour at the middle can only come from the second picture.
  stroke(h, 100, 240, 700, 240, 6);
  press(h, "color_save.png");

  press(h, "color_play.png");
  ASSERT_EQ(h.scene(), "speed");
  h.tapControl("control.speed.1");
  h.tapControl("control.next");
  ASSERT_EQ(h.scene(), "please_wait");
  h.waitMs(1020);
  ASSERT_EQ(h.scene(), "world_8");

  EXPECT_EQ(g.jet().file(), (g.dir / "customJet.png").string());
  EXPECT_DOUBLE_EQ(g.jetWidth(), 133);
  EXPECT_DOUBLE_EQ(g.jetHeight(), 50);
  EXPECT_EQ(g.jet().myName, "jet");
  EXPECT_EQ(rgbOf(g.s().backdrop.colourFill->fill), (Rgb{40, 90, 160}));
  EXPECT_EQ(g.s().backdrop.tile1->file(), "invisiblePng.png");
  // No fallback line in the log: the drawing itself was accepted.
  EXPECT_EQ(g.linesContaining("flying jet 1"), 0);

  g.go();
  EXPECT_FALSE(g.jet().isPlaying());
  EXPECT_EQ(g.jet().frame(), 1);
  // The jet's centre shows the middle of the newest picture: the thick stroke.
  ASSERT_TRUE(h.engine().screenshot(g.dir / "look.png"));
  eng::Vec2 c = g.jet().screenCentre();
  EXPECT_EQ(readPicture(g.dir / "look.png").at(int(c.x), int(c.y)), kBrush);
}

TEST(World8, NeverShowsTheBoundStrip) {
  struct Case {
    const char* world;
    bool warns;
  } cases[] = {{"world_1", true}, {"world_8", false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.world);
    Game g(c.world);
    g.go();
    for (double y : {430.0, 30.0}) {
      // The jet is put near the bottom and then near the top, and one frame lets the strip react.
      // World_1 shows its strip at both heights, which proves that they are close enough to the
      // bounds to matter.
      g.jet().setY(y);
      g.h->frames(1);
      EXPECT_EQ(g.s().jet.boundStrip->shown(), c.warns) << y;
    }
  }
}

TEST(World8, TheNewJetButtonOnTheGameOverPanelOpensTheDesigner) {
  struct Case {
    const char* world;
    bool hasButton;
  } cases[] = {{"world_1", false}, {"world_8", true}};
  for (auto c : cases) {
    SCOPED_TRACE(c.world);
    Game g(c.world, {}, {{"Color_C_R", 10}, {"Color_C_G", 200}, {"Color_C_B", 120}});
    g.go();
    ASSERT_TRUE(g.crash());
    g.h->waitMs(3100);
    ASSERT_TRUE(shown(*g.h, "game_over_bg.png"));
    ASSERT_EQ(shown(*g.h, "color_newJet.png"), c.hasButton);
    // In world_1 the missing button is the whole check, and there is nothing to press.
    if (!c.hasButton) continue;

    auto* button = g.h->image("color_newJet.png");
    EXPECT_EQ(button->screenCentre().x, 400);
    EXPECT_EQ(button->screenCentre().y, 440);
    auto all = g.h->all();
    auto at = [&](const eng::DisplayObject* o) { return std::find(all.begin(), all.end(), o) - all.begin(); };
    EXPECT_GT(at(button), at(g.h->image("game_over_bg.png")));

    uint64_t gen = g.h->engine().scenes.generation();
    // The button acts when the finger goes down. The release then arrives in the new scene, and
    // the unchanged generation shows that it does not open the designer a second time.
    g.h->touch(eng::TouchPhase::Began, 400, 440);
    EXPECT_EQ(g.h->scene(), "custom_design");
    EXPECT_EQ(g.h->engine().scenes.generation(), gen + 1);
    g.h->touch(eng::TouchPhase::Ended, 400, 440);
    EXPECT_EQ(g.h->engine().scenes.generation(), gen + 1);
    EXPECT_EQ(rgbOf(canvas(*g.h)->fill), (Rgb{10, 200, 120}));
    EXPECT_TRUE(strokes(*g.h).empty());
  }
}

TEST(World8, AnUnusablePictureFliesJet1WithOneLineSayingWhy) {
  // The lengths are spelled out because the bytes contain zeros, at which a plain C string would
  // end. No pixels follow the header, so the claimed size is what the picture has to be refused
  // for.
  std::string header = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) +
                       std::string("\0\x01\x86\xa0\0\x01\x86\xa0", 8) +
                       std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    const char* says;
  } cases[] = {
      {"missing", [](const fs::path&) {}, "customJet.png does not exist"},
      {"truncated",
       [](const fs::path& d) {
         // A real design picture, cut off halfway through its pixels.
         Game maker("custom_design");
         // The maker has its own directory, which goes when this function returns, so the
         // picture's bytes are copied out and half of them written to the directory under test.
         stroke(*maker.h, 100, 200, 600, 300);
         press(*maker.h, "color_save.png");
         std::string whole = bytesOf(maker.dir / "customJet.png");
         // The unnamed stream closes at the end of this statement, so the file is complete before
         // the game starts.
         std::ofstream(d / "customJet.png", std::ios::binary) << whole.substr(0, whole.size() / 2);
       },
       "customJet.png cannot be decoded"},
      {"huge", [&](const fs::path& d) { std::ofstream(d / "customJet.png", std::ios::binary) << header; },
       "customJet.png claims 100000 x 100000 pixels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g("world_8", c.prepare);
    fs::path picture = g.dir / "customJet.png";
    std::string before = fs::exists(picture) ? bytesOf(picture) : "";
    ASSERT_EQ(g.h->scene(), "world_8");
    EXPECT_EQ(g.jet().file(), "jet1.png");
    EXPECT_DOUBLE_EQ(g.jetWidth(), 133);
    EXPECT_DOUBLE_EQ(g.jetHeight(), 50);
    EXPECT_EQ(g.linesContaining(c.says), 1);
    EXPECT_EQ(g.linesContaining("; flying jet 1's picture instead"), 1);

    // It flies: held, the fly button lifts it.
    g.go();
    EXPECT_FALSE(g.jet().isPlaying());
    // Screen y grows downwards, so a jet that has risen has a smaller y than this.
    double y0 = g.jet().y();
    g.h->touch(eng::TouchPhase::Began, 740, 420);
    g.h->frames(40);
    EXPECT_LT(g.jet().y(), y0);
    g.h->touch(eng::TouchPhase::Ended, 740, 420);
    // Turned into a string so that the text is compared and not the pointers. The missing picture
    // must stay missing: falling back does not write one.
    EXPECT_EQ(fs::exists(picture), std::string(c.name) != "missing");
    if (fs::exists(picture)) {
      EXPECT_EQ(bytesOf(picture), before);
    }
  }
}

}  // namespace
}  // namespace skarvel::test
