// The house banner covers no shown text and no touch control on any screen where one shows, at each screen's
// busiest: the longest balance on the front end, level 40 with a four-digit count in flight, and the banner
// an earlier screen left behind on the designer (which asks for none) with its palette shut and open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "flight/flight_scene.h"
#include "flight/kills_levels.h"

namespace skarvel::test {
namespace {

struct Box {
  double x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box screenBox(const eng::DisplayObject& o) {
  eng::Affine t = o.worldTransform();
  eng::Vec2 org = o.boxOrigin();
  Box b{1e9, 1e9, -1e9, -1e9};
  for (eng::Vec2 c : {org, eng::Vec2{org.x + o.width(), org.y}, eng::Vec2{org.x, org.y + o.height()},
                      eng::Vec2{org.x + o.width(), org.y + o.height()}}) {
    eng::Vec2 p = t.apply(c);
    b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  }
  return b;
}

// The back of the banner on show, or null.
const eng::DisplayObject* bannerBack(Harness& h) {
  for (auto* o : h.all())
    if (o->kind() == eng::Kind::RoundRect && o->parent() && o->parent()->name == "banner" && o->shown())
      return o;
  return nullptr;
}

// Every shown text and touch control the banner overlaps, named for the failure message.
std::vector<std::string> covered(Harness& h, int& looked) {
  std::vector<std::string> out;
  const eng::DisplayObject* back = bannerBack(h);
  if (!back) return {"no banner on show"};
  Box banner = screenBox(*back);
  for (auto* o : h.all()) {
    if (!o->shown() || o->parent() == back->parent()) continue;
    if (o->kind() != eng::Kind::Text && !o->hasTouchHandler()) continue;
    Box b = screenBox(*o);
    if (b.x1 - b.x0 >= 799) continue;  // a full-screen catcher (a drawing surface, an overlay), not a control
    ++looked;
    if (!banner.overlaps(b)) continue;
    std::string what = o->kind() == eng::Kind::Text ? static_cast<eng::Text*>(o)->text() : "a control";
    if (o->kind() == eng::Kind::Image) what += " " + static_cast<eng::Image*>(o)->file();
    out.push_back(what + " at " + std::to_string(int(b.x0)) + "," + std::to_string(int(b.y0)) + " .. " +
                  std::to_string(int(b.x1)) + "," + std::to_string(int(b.y1)));
  }
  return out;
}

flight::FlightScene& flightOf(Harness& h) {
  return *h.engine().scenes.current()->kept<flight::FlightScene>();
}

void go(Harness& h) {
  h.waitMs(1000);
  h.tap(740, 420);
  h.frames(2);
}

// Level 40 to go, and the rate prompt out of the way.
nlohmann::json atLevel40(int world) {
  std::string key = world == 1 ? "HighScoreWorldOne" : "HighScoreWorld_" + std::to_string(world);
  return {{key, 999}, {"Coin", 1e15}, {"RateAppInAppStore", true}};
}

TEST(Banner, CoversNoTextOrControlOnAnyScreenThatShowsOne) {
  struct Case {
    std::string name;
    std::string showing;  // a picture that shows only once the case has reached its screen and state
    std::function<std::unique_ptr<Harness>()> open;
  };
  std::vector<Case> cases;
  for (const char* scene : {"menu", "upgrade_items", "terrain", "speed", "buy_gold", "watch_video", "more"})
    cases.push_back({scene, "bg_home.png", [scene] { return openAt(scene, {{"Coin", 1e15}}); }});
  cases.push_back({"please_wait", "", [] {
                     auto h = openAt("speed", {{"Coin", 1e15}});
                     h->tapImage("next_btn.png");
                     h->frames(1);
                     return h;
                   }});
  for (bool palette : {false, true}) {
    std::string tail = palette ? ", palette open" : "";
    // The world screen's bottom banner stays on the designer that its eighth world opens.
    cases.push_back(
        {"custom_design from terrain" + tail, palette ? "color_hide.png" : "color_arrow.png", [palette] {
           auto h = openAt("terrain", {{"Coin", 1e15}});
           tapTile(*h, "terrain_8.png");
           h->tapImage("next_btn.png");
           h->frames(1);
           if (palette) h->tapImage("color_arrow.png");
           return h;
         }});
    // World 8's top banner stays on the designer that its new-jet button opens.
    cases.push_back({"custom_design from world 8's game over" + tail,
                     palette ? "color_hide.png" : "color_arrow.png", [palette] {
                       auto h = openAt("world_8", atLevel40(8));
                       go(*h);
                       for (int i = 0; i < 1500 && flightOf(*h).run.state() != flight::RunState::Crashed; ++i)
                         h->frames(1);
                       h->waitMs(3100);
                       h->tapImage("color_newJet.png");
                       h->frames(1);
                       if (palette) h->tapImage("color_arrow.png");
                       return h;
                     }});
  }
  for (int w = 1; w <= 8; ++w) {
    std::string world = "world_" + std::to_string(w);
    cases.push_back({world + " intro", "intro.png", [world, w] {
                       auto h = openAt(world, atLevel40(w));
                       h->frames(2);
                       return h;
                     }});
    cases.push_back({world + " flying", "pause.png", [world, w] {
                       auto h = openAt(world, atLevel40(w));
                       go(*h);
                       return h;
                     }});
    cases.push_back({world + " paused", "paused.png", [world, w] {
                       auto h = openAt(world, atLevel40(w));
                       go(*h);
                       h->tap(740, 32);
                       h->frames(1);
                       return h;
                     }});
    cases.push_back({world + " game over", "game_over_bg.png", [world, w] {
                       auto h = openAt(world, atLevel40(w));
                       go(*h);
                       for (int i = 0; i < 1500 && flightOf(*h).run.state() != flight::RunState::Crashed; ++i)
                         h->frames(1);
                       h->waitMs(3100);
                       return h;
                     }});
    cases.push_back({world + " level complete", "level_complete.png", [world, w] {
                       auto h = openAt(world, atLevel40(w));
                       go(*h);
                       auto& s = flightOf(*h);
                       s.kills.count = 999;
                       flight::addKill(s);  // the line reads 1000 / 1000
                       h->frames(2);
                       return h;
                     }});
  }
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = c.open();
    if (!c.showing.empty() && !shown(*h, c.showing)) {
      ADD_FAILURE() << "the case never reached its screen";
      continue;
    }
    int looked = 0;
    EXPECT_EQ(covered(*h, looked), std::vector<std::string>{});
    EXPECT_GT(looked, 0);
  }
}

}  // namespace
}  // namespace skarvel::test
