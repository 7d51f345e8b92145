/*
 * Tests how keys become touches, and how input and saved files go into a recording and come out
 * again. The fixture runs an engine on a headless backend, puts rectangles on its overlay that log
 * their touches in got, and compares that log with the expected lines. A binding names controls by
 * id and finds them when the key goes down, so hiding or showing one between presses changes who
 * gets the touch. An open alert takes its bound keys before the controls do. A recording holds the
 * keys and not the touches they make, so playing it back needs the same bindings.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/assets.h"
#include "engine/automation/recorder.h"
#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/platform/backends.h"
#include "engine/runtime/engine.h"
#include "engine/widgets/scroll_view.h"
#include "test_dir.h"

namespace eng {
namespace {

// An engine with no game: controls of our own on the overlay, each logging the touches it gets.
struct BindingsFixture : ::testing::Test {
  std::filesystem::path dir = skarvel::test::freshTestDir("skarvel-bindings");
  std::unique_ptr<Engine> e;
  std::vector<std::string> got;

  void SetUp() override {
    Assets::instance().setDir(SKARVEL_DEFAULT_ASSETS);
    EngineOptions o;
    o.dataDir = dir;
    o.assetsDir = SKARVEL_DEFAULT_ASSETS;
    e = std::make_unique<Engine>(o, makeHeadlessBackend());
    // Two keys held together are two fingers, so the engine has to accept more than one at a time.
    e->input.setMultitouch(true);
  }
  void TearDown() override {
    // The engine goes before the directory it was given, so that it is not running while its files
    // are removed.
    e.reset();
    std::filesystem::remove_all(dir);
  }
  // Adds an 80 by 60 rectangle around (x, y) that logs a touch as, for example, "fly began 740,420
  // #1000": id, phase, whole-number position and finger. Keys touch a control at its centre, so
  // the position in the log is the one passed here.
  std::shared_ptr<Rect> control(const std::string& name, double x, double y) {
    auto r = newRect(x, y, 80, 60);
    r->control = name;
    r->setTouchHandler([this, name](const TouchEvent& t) {
      got.push_back(name + " " + phaseName(t.phase) + " " + std::to_string(int(t.x)) + "," +
                    std::to_string(int(t.y)) + " #" + std::to_string(t.id));
    });
    e->overlay->insert(r);
    return r;
  }
};

TEST_F(BindingsFixture, KeysAreFingersOfTheirOwnOnTheirControlsAndCanBeHeldTogether) {
  control("fly", 740, 420);
  control("gun", 60, 420);
  e->bindings.bind("space", {"fly"});
  e->bindings.bind("x", {"gun"});
  e->key("space", true);
  e->key("x", true);
  e->key("space", true);  // a key already down is not a second finger
  e->key("x", false);
  e->key("space", false);
  e->key("q", true);  // unbound: nothing
  // Keys get finger ids from 1000 up, one for each key held. The second press of space adds no
  // line, and each release carries the id its own press was given.
  std::vector<std::string> want = {"fly began 740,420 #1000", "gun began 60,420 #1001",
                                   "gun ended 60,420 #1001", "fly ended 740,420 #1000"};
  EXPECT_EQ(got, want);
}

TEST_F(BindingsFixture, AKeyDoesNothingWhileItsControlIsHiddenAndTakesTheFirstShownOfItsList) {
  auto go = control("go", 740, 420);
  auto pause = control("pause", 740, 30);
  e->bindings.bind("p", {"pause", "go"});
  e->bindings.bind("escape", {"pause"});
  pause->hide();
  e->key("escape", true);
  e->key("escape", false);
  EXPECT_TRUE(got.empty());
  e->key("p", true);
  go->hide();  // released after its control went away: the finger still comes up where it went down
  e->key("p", false);
  pause->show();
  e->key("p", true);
  e->key("p", false);
  // There is no "go ended" line, because go was hidden by then. The finger was still let go: the
  // next press of p gets id 1000 again, and takes pause, which comes first in the list and is now
  // shown.
  std::vector<std::string> want = {"go began 740,420 #1000", "pause began 740,30 #1000",
                                   "pause ended 740,30 #1000"};
  EXPECT_EQ(got, want);
}

TEST_F(BindingsFixture, AControlIsFoundByItsIdAloneAndARowByTheIdsUnderIt) {
  // A picture or a label of the bound name is art, not a control.
  auto art = newImage("go.png");
  art->name = "go";
  art->setTouchHandler([this](const TouchEvent&) { got.push_back("art"); });
  e->overlay->insert(art);
  e->bindings.bind("space", {"go", "go.png"});
  e->key("space", true);
  e->key("space", false);
  EXPECT_TRUE(got.empty());

  // A row is the id itself and the ids that go on from it with a dot. "tiles" lacks the dot, "til"
  // is too short, and "other.tile" has the word in the wrong place.
  for (const char* id : {"tile", "tile.1", "tile.1.locked", "tiles", "til", "other.tile"}) control(id, 0, 0);
  std::vector<std::string> row;
  for (auto* o : findControlRow(*e->stage, "tile")) row.push_back(o->control);
  EXPECT_EQ(row, (std::vector<std::string>{"tile", "tile.1", "tile.1.locked"}));
  // Here the id must match exactly, so "tile.1.locked" is not counted.
  EXPECT_EQ(findControls(*e->stage, "tile.1").size(), 1u);
  EXPECT_EQ(findControl(*e->stage, "tile.2"), nullptr);
}

TEST_F(BindingsFixture, StepsThroughAStripsTilesScrollingEachIntoView) {
  ScrollView strip({.left = 0, .top = 100, .width = 800, .height = 240});

  std::vector<std::shared_ptr<Rect>> tiles;
  for (int i = 0; i < 6; ++i) {
    auto t = newRect(200 + 400 * i, 120, 160, 160);
    t->control = "tile." + std::to_string(i);
    t->setScale(0.8);
    t->setTouchHandler([this, i, &tiles](const TouchEvent& ev) {
      got.push_back(std::string("tile") + std::to_string(i) + " " + phaseName(ev.phase));
      // The scales are the record of the choice: all tiles go back to 0.8 and the touched one goes
      // to 1, which is what the chosen function below looks for. A step therefore goes on from the
      // last tile touched, whether by a key or by a finger.
      for (auto& o : tiles) o->setScale(0.8);
      tiles[size_t(i)]->setScale(1);
    });
    tiles.push_back(t);
    strip.insert(t);
  }
  e->overlay->insert(strip.view());
  auto chosen = [](const DisplayObject& o) { return o.xScale() >= 1; };
  e->bindings.bindStep("right", "tile", 1, chosen);
  e->bindings.bindStep("left", "tile", -1, chosen);
  auto step = [&](const char* k) {
    e->key(k, true);
    e->key(k, false);
  };
  step("right");  // nothing chosen: the first tile
  EXPECT_EQ(got, (std::vector<std::string>{"tile0 began", "tile0 ended"}));
  // From tile 0, five steps reach tile 5 and the sixth has nowhere further to go.
  for (int i = 0; i < 6; ++i) step("right");  // stops at the last
  EXPECT_EQ(got.back(), "tile5 ended");
  EXPECT_EQ(strip.scrollX(), strip.maxScroll());
  Vec2 c = tiles[5]->screenCentre();
  // 80 is half of a tile's 160 at full scale, so these two lines ask for the whole tile to be
  // within the 800 wide strip.
  EXPECT_GE(c.x - 80, 0);
  EXPECT_LE(c.x + 80, 800);
  // A finger chooses tile 2; the next step goes on from there and scrolls back to show tile 1.
  strip.scrollTo(800);
  // Tile 2 is centred at 1000 in the strip, so with the strip scrolled by 800 the finger lands at
  // about 200 on the screen.
  c = tiles[2]->screenCentre();
  e->touch(TouchPhase::Began, c.x, c.y, 1);
  e->touch(TouchPhase::Ended, c.x, c.y, 1);
  got.clear();
  step("left");
  step("left");
  EXPECT_EQ(got, (std::vector<std::string>{"tile1 began", "tile1 ended", "tile0 began", "tile0 ended"}));
  // At its resting scale of 0.8 the tile's left edge would be at 200 - 64 = 136, and scrolling to
  // there would cut it off once it grew.
  EXPECT_EQ(strip.scrollX(), 120);  // all of tile 0 at its chosen scale: 200 - 80
}

TEST_F(BindingsFixture, AlertKeysAnswerTheOpenAlertAndTheControlsBeneathSeeNothing) {
  control("fly", 740, 420);
  e->bindings.bind("return", {"fly"});
  // A number from 1 up is the button to click. 0 stands for the button the alert names as its
  // decline, so escape clicks B, the second button, in one case and does nothing where no decline
  // is named.
  e->bindings.bindAlert("return", 1);
  e->bindings.bindAlert("escape", 0);
  e->bindings.bindAlert("2", 2);
  struct Case {
    const char* key;
    const char* decline;  // the button the alert names as its no
    int button;           // 0: the key leaves the alert open
  };
  for (Case c : {Case{"return", "B", 1}, Case{"escape", "B", 2}, Case{"escape", "", 0}, Case{"2", "", 2}}) {
    int answered = 0;
    e->dialogs.showAlert("T", "M", {"A", "B", "C"}, c.decline, [&](const AlertEvent& a) {
      // Set for a click alone, so an alert that closes in another way leaves it at 0.
      if (a.action == "clicked") answered = a.index;
    });
    e->key(c.key, true);
    e->key(c.key, false);
    EXPECT_EQ(answered, c.button) << c.key << " with " << c.decline;
    EXPECT_EQ(e->dialogs.alertOpen(), c.button == 0);
    // Closes the alert that its key left open, so that the next case starts with none.
    e->dialogs.dismissAlert();
  }
  EXPECT_TRUE(got.empty());
  e->key("return", true);  // no alert: the key is the control's finger again
  EXPECT_EQ(got, std::vector<std::string>{"fly began 740,420 #1000"});
}

TEST_F(BindingsFixture, ARecordingIsAScriptThatPlaysTheSameInputAgain) {
  control("fly", 740, 420);
  e->bindings.bind("space", {"fly"});
  auto script = dir / "in.txt", rec = dir / "rec.txt";
  // The touch has more digits than a short number format keeps; it must come back the same. The
  // wait of 50 is recorded as the three frames it took, so playback does not depend on time.
  std::ofstream(script) << "frames 3\nkey down space\nwait 50\ntouch began 12.345678901234567 7 2\n"
                           "wheel 1 2 -1.5 0.25\nframes 2\nkey up space\nframes 4\n";
  {
    Recorder r(rec, {{"seed", "7"}, {"start-scene", "menu"}});
    e->recorder = &r;
    ASSERT_EQ(runScript(*e, script, [] { return nlohmann::json::object(); }), 0);
    // Finishing at the current frame writes the last "frames 4", which no later input would bring
    // out. The recorder is then unhooked, because the engine holds a plain pointer to it and it
    // ends with this block.
    r.finish(e->clock.frame());
    e->recorder = nullptr;
  }
  std::ifstream in(rec);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("#: seed 7\n#: start-scene menu\n"), std::string::npos);
  EXPECT_NE(text.find("frames 3\nkey down space\nframes 3\ntouch began 12.345678901234567 7 2\n"
                      "wheel 1 2 -1.5 0.25\nframes 2\nkey up space\nframes 4\n"),
            std::string::npos)
      << text;
  auto header = readRecordingHeader(rec);
  ASSERT_EQ(header.size(), 2u);
  EXPECT_EQ(header[1], (std::pair<std::string, std::string>{"start-scene", "menu"}));
  // The binding's own touches are not in the file: the key is, and makes them again.
  EXPECT_EQ(text.find("1000"), std::string::npos);
  // Emptied, so that what follows comes from the playback alone. The recorded finger 2 at about
  // (12, 7) is on no control and leaves no line.
  got.clear();
  ASSERT_EQ(runScript(*e, rec, [] { return nlohmann::json::object(); }), 0);
  EXPECT_EQ(got, (std::vector<std::string>{"fly began 740,420 #1000", "fly ended 740,420 #1000"}));
}

TEST(Recording, CarriesTheSavesItStartedFromByteForByte) {
  auto base = std::filesystem::temp_directory_path() / ("skarvel-carry-" + std::to_string(::getpid()));
  auto from = base / "from", to = base / "to";
  std::filesystem::create_directories(from);
  // The length is given because the bytes include a zero, which would end a plain C string. Cut to
  // 8, 9, 10 and 11 bytes, the data leaves 2, 0, 1 and 2 bytes over after groups of three, so each
  // kind of base64 ending is tried.
  std::string binary("\x89PNG\r\n\x1a\n\0\xff\xfe", 11);
  std::ofstream(from / "settings.json") << "{\"Coin\": 1000, \"Jet\": \"jet1.png\"}\n";
  for (size_t n = 8; n <= 11; ++n)
    std::ofstream(from / ("pic" + std::to_string(n)), std::ios::binary) << binary.substr(0, n);
  std::vector<std::string> names = {"settings.json", "missing.json", "pic8", "pic9", "pic10", "pic11"};
  RecordingHeader h;
  carryFiles(from, names, h);
  EXPECT_EQ(h[0].first, "file");  // text stays readable
  // A file that was not there is carried as absent, in its own place in the order, and must not
  // appear when the files are laid.
  EXPECT_EQ(h[1], (std::pair<std::string, std::string>{"nofile", "missing.json"}));
  EXPECT_EQ(h[2].first, "file64");
  std::string why;
  ASSERT_TRUE(layCarriedFiles(to, h, why)) << why;
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  for (auto& n : names) {
    if (n != "missing.json") {
      EXPECT_EQ(read(to / n), read(from / n)) << n;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(to / "missing.json"));
  // Never over a player's saves, and never outside the documents directory.
  EXPECT_FALSE(layCarriedFiles(to, h, why));
  // The second laying into the same directory is refused because the files are already there, and
  // the reason says so.
  EXPECT_NE(why.find("exists"), std::string::npos);
  // A path that climbs out of the directory, text that is not base64, and a value that is not JSON
  // must each be refused.
  for (RecordingHeader bad : {RecordingHeader{{"file", R"(["../x", "y"])"}},
                              RecordingHeader{{"file64", "x !!!"}}, RecordingHeader{{"file", "not json"}}})
    EXPECT_FALSE(layCarriedFiles(base / "other", bad, why)) << bad[0].second;
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace eng
