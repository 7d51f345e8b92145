#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/input/bindings.h"
#include "engine/runtime/engine.h"

namespace skarvel {

namespace {

// Touch ids of our own, so the two fingers never mix with a mouse or a script's touch 1.
constexpr int kFlyFinger = 11;
constexpr int kGunFinger = 12;
constexpr int kTapFinger = 13;

// The middle band a fair player keeps to, away from the floor and the head-up counters.
constexpr double kTop = 110, kBottom = 360, kCruise = 250;
// How far ahead hazards matter, and the room kept around them.
constexpr double kLookAhead = 300, kClearance = 34, kPickupReach = 520;
// A hazard this near is one to get out of the way of now: a climb of a hundred units takes 40 frames.
constexpr double kEscapeAhead = 260;

const std::string& fileOf(const eng::DisplayObject& o) {
  static const std::string none;
  if (o.kind() == eng::Kind::Image) return static_cast<const eng::Image&>(o).file();
  if (o.kind() == eng::Kind::Sprite) return static_cast<const eng::Sprite&>(o).file();
  return none;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct Thing {
  const eng::DisplayObject* obj;
  eng::Vec2 c;
  double halfW, halfH;
};

// Every shown object, topmost last, with its box on screen.
void collect(const eng::DisplayObject& o, std::vector<Thing>& out) {
  if (!o.isVisible()) return;
  if (o.kind() == eng::Kind::Group) {
    for (auto& ch : static_cast<const eng::Group&>(o).children()) collect(*ch, out);
    return;
  }
  const eng::Affine m = o.worldTransform();
  double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  double hw = o.width() * sx / 2, hh = o.height() * sy / 2;
  // An obstacle spins: all it can cover is the circle round its corners.
  if (startsWith(o.myName, "woodBrick")) hw = hh = std::hypot(hw, hh);
  out.push_back({&o, o.screenCentre(), hw, hh});
}

bool hazard(const Thing& t) {
  const std::string& f = fileOf(*t.obj);
  return startsWith(t.obj->myName, "woodBrick") || startsWith(f, "ufo") || startsWith(f, "mother_ship");
}

// Pickups in the order a player goes for them (fuel keeps the flight alive); 0 for anything else.
int wanted(const Thing& t) {
  if (!t.obj->body()) return 0;
  const std::string& f = fileOf(*t.obj);
  if (startsWith(f, "fuel_gallon")) return 1;
  if (startsWith(f, "e_ball0")) return 2;
  if (startsWith(f, "rocket_two")) return 3;
  if (startsWith(f, "coin_")) return 4;
  return 0;
}

}  // namespace

std::optional<Autopilot::Seen> Autopilot::find(const std::string& control) const {
  if (auto* o = eng::findControl(*engine_.stage, control)) return Seen{o->screenCentre()};
  return std::nullopt;
}

void Autopilot::press(const Seen& control, int id) {
  engine_.touch(eng::TouchPhase::Began, control.centre.x, control.centre.y, id);
}

void Autopilot::release(const Seen& control, int id) {
  engine_.touch(eng::TouchPhase::Ended, control.centre.x, control.centre.y, id);
}

void Autopilot::tapLabel(const std::string& label) {
  std::vector<Thing> all;
  collect(*engine_.stage, all);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->obj->kind() != eng::Kind::Text || static_cast<const eng::Text*>(it->obj)->text() != label)
      continue;
    engine_.touch(eng::TouchPhase::Began, it->c.x, it->c.y, kTapFinger);
    engine_.touch(eng::TouchPhase::Ended, it->c.x, it->c.y, kTapFinger);
    lastTap_ = frames_;
    return;
  }
}

void Autopilot::tap(const Seen& control) {
  engine_.touch(eng::TouchPhase::Began, control.centre.x, control.centre.y, kTapFinger);
  engine_.touch(eng::TouchPhase::Ended, control.centre.x, control.centre.y, kTapFinger);
  lastTap_ = frames_;
}

void Autopilot::tour(std::vector<int> worlds, long framesPerWorld) {
  tour_ = std::move(worlds);
  framesPerWorld_ = framesPerWorld;
  leg_ = 0;
  picked_ = 0;
  worldFrames_ = 0;
  leaving_ = false;
}

// Reads the screen it is on by what it shows, as a player does, and takes the next step of the road.
bool Autopilot::travel() {
  if (tour_.empty() || frames_ - lastTap_ <= 20) return false;
  const int want = tourWorld();
  // Leaving a world mid-flight: pause, then the menu button, which leads to the speed screen.
  if (leaving_) {
    if (auto menu = find("control.menu")) return tap(*menu), true;
    if (auto pause = find("control.pause")) return tap(*pause), true;
  }
  if (auto over = find("control.over.menu")) {
    if (worldFrames_ < framesPerWorld_) return false;  // fly this world again
    leaving_ = true;
    return tap(*over), true;
  }
  auto next = find("control.next");           // shown once something is chosen
  auto play = find("control.designer.play");  // the designer
  auto about = find("control.about");         // the jet screen
  auto shop = find("control.upgrade");
  auto back = find("control.toWorlds");  // the speed screen
  auto worlds = find("control.world.1");
  auto save = find("control.designer.save");
  if (!next && !play && !about && !shop && !back && !worlds && !save) return false;
  // On the road: the leg is over once the player has left its world.
  if (leaving_) {
    leaving_ = false;
    ++leg_;
    ++legs_;
    picked_ = 0;
    worldFrames_ = 0;
  }
  if (play) return tap(*play), true;  // fly what is drawn
  // The designer with nothing saved yet: draw a jet with the finger, a body and two wings, and save it.
  if (save) {
    const double strokes[][4] = {{150, 240, 650, 240}, {350, 240, 250, 140}, {350, 240, 250, 340}};
    for (auto& st : strokes) {
      engine_.touch(eng::TouchPhase::Began, st[0], st[1], kTapFinger);
      for (int i = 1; i <= 10; ++i)
        engine_.touch(eng::TouchPhase::Moved, st[0] + (st[2] - st[0]) * i / 10,
                      st[1] + (st[3] - st[1]) * i / 10, kTapFinger);
      engine_.touch(eng::TouchPhase::Ended, st[2], st[3], kTapFinger);
    }
    return tap(*save), true;
  }
  if (back) {
    if (picked_ != want) return tap(*back), true;
    // Now the slowest speed, now the next, whichever this world shows.
    if (speedPicked_ != legs_) {
      speedPicked_ = legs_;
      for (const char* open :
           {legs_ % 2 ? "control.speed.2" : "control.speed.1",
            legs_ % 2 ? "control.speed.1" : "control.speed.2", "control.speed.3", "control.speed.4"})
        if (auto speed = find(open)) return tap(*speed), true;
      // A world that offers only locked speeds: buy one.
      if (auto locked = find("control.speed.3.locked")) return tap(*locked), true;
    }
    if (auto buy = find("control.buy")) return buying_ = true, tap(*buy), true;
    if (next) return tap(*next), true;
    return false;
  }
  if (worlds) {
    auto tile = find("control.world." + std::to_string(want));
    if (!tile) return false;
    // The strip of worlds scrolls: drag the wanted one into the middle.
    if (tile->centre.x > 650 || tile->centre.x < 150) {
      double from = tile->centre.x > 650 ? 600 : 200, to = tile->centre.x > 650 ? 250 : 550;
      double y = tile->centre.y;
      engine_.touch(eng::TouchPhase::Began, from, y, kTapFinger);
      for (int i = 1; i <= 4; ++i)
        engine_.touch(eng::TouchPhase::Moved, from + (to - from) * i / 4, y, kTapFinger);
      engine_.touch(eng::TouchPhase::Ended, to, y, kTapFinger);
      lastTap_ = frames_;
      return true;
    }
    if (picked_ != want) return picked_ = want, tap(*tile), true;
    if (next) return tap(*next), true;
    return false;
  }
  // The jet screen: the first jet, chosen afresh each time. The shop: the upgrades as they are.
  if (about && !jetPicked_)
    if (auto jet = find("control.jet.1")) return jetPicked_ = true, tap(*jet), true;
  if (next && (about || shop)) return jetPicked_ = false, tap(*next), true;
  return false;
}

// GO once the jet has come to rest at the end of its glide in, not while it still sits on the floor.
bool Autopilot::waitedForTakeOff() {
  std::vector<Thing> all;
  collect(*engine_.stage, all);
  std::optional<eng::Vec2> jet;
  for (auto& t : all)
    if (t.obj->myName == "jet") jet = t.c;
  ++goSeen_;
  if (jet && lastJetAtGo_ && std::fabs(jet->x - lastJetAtGo_->x) < 0.01 &&
      std::fabs(jet->y - lastJetAtGo_->y) < 0.01)
    ++stillFrames_;
  else
    stillFrames_ = 0;
  lastJetAtGo_ = jet;
  // The glide takes a second; the jet may rest on the floor for a frame or two before it starts.
  return (goSeen_ > 65 && stillFrames_ >= 3) || goSeen_ > 150;
}

void Autopilot::tick() {
  ++frames_;
  flying_ = false;
  // An alert (a rating prompt, say) is answered the way most players answer it: not now.
  if (engine_.dialogs.alertOpen()) {
    if (frames_ - lastTap_ > 20) {
      auto buttons = engine_.dialogs.alertJson()["buttons"];
      std::string pick = buttons.back().get<std::string>();
      for (auto& b : buttons)
        if (startsWith(b.get<std::string>(), "No") || startsWith(b.get<std::string>(), "NO"))
          pick = b.get<std::string>();
      // Except the purchase it asked for itself.
      if (buying_) pick = buttons.front().get<std::string>();
      buying_ = false;
      tapLabel(pick);
    }
    return;
  }
  if (travel()) return;
  if (auto go = find("control.go")) {
    if (holding_) {
      if (auto flyBtn = find("control.fly")) release(*flyBtn, kFlyFinger);
      holding_ = false;
    }
    if (frames_ - lastTap_ > 20 && waitedForTakeOff()) {
      tap(*go);
      goSeen_ = stillFrames_ = 0;
      lastJetAtGo_.reset();
    }
    return;
  }
  // After a crash or a finished world, fly the same world again, as a player chasing a best would.
  auto again = find("control.over.replay");
  if (!again) again = find("control.complete.replay");
  if (again && frames_ - lastTap_ > 30) {
    tap(*again);
    return;
  }
  fly();
  if (flying_) {
    ++worldFrames_;
    if (!tour_.empty() && worldFrames_ >= framesPerWorld_ + 600)
      leaving_ = true;  // a long flight: leave mid-air
  }
}

void Autopilot::fly() {
  std::vector<Thing> all;
  collect(*engine_.stage, all);
  // Forget what is no longer shown, or every replay would add its UFOs to the tracks for good.
  std::erase_if(tracks_, [&](const auto& kv) {
    return std::none_of(all.begin(), all.end(), [&](const Thing& t) { return t.obj == kv.first; });
  });
  const Thing* jet = nullptr;
  for (auto& t : all)
    if (t.obj->myName == "jet") jet = &t;
  auto flyBtn = find("control.fly");
  auto gun = find("control.gun");
  if (!jet || !flyBtn || !gun) {
    lastJetY_.reset();
    lastVy_.reset();
    holding_ = false;
    return;
  }
  flying_ = true;
  double x = jet->c.x, y = jet->c.y;
  double vy = lastJetY_ ? y - *lastJetY_ : 0;
  if (lastJetY_ && lastVy_) {
    double a = vy - *lastVy_;
    // Only clean samples: a steady hold or a steady glide, away from bumps.
    if (holding_ && a < 0 && a > -1) lift_ += (-a - lift_) * 0.05;
    if (!holding_ && a > 0 && a < 1) fall_ += (a - fall_) * 0.05;
  }
  lastJetY_ = y;
  lastVy_ = vy;

  // Each hazard ahead blocks a band of heights over a stretch of the screen: its sweep so far, widened by
  // the jet's half height and a margin, over its width widened by the jet's.
  struct Band {
    double left, right, top, bottom;
    bool obstacle;
  };
  std::vector<Band> bands;
  bool ufoInLine = false;
  for (auto& t : all) {
    if (!hazard(t)) continue;
    double left = t.c.x - t.halfW, right = t.c.x + t.halfW;
    if (right < x - jet->halfW - 10 || left > x + kPickupReach) continue;
    // A UFO sweeps up and down on its wave: keep clear of all of the sweep seen so far.
    Track& tr = tracks_[t.obj];
    if (tr.seen == 0 || t.c.x > tr.lastX + 50) tr = {t.c.x, t.c.y, t.c.y, t.c.y, 0};
    double dx = tr.lastX - t.c.x, dy = t.c.y - tr.lastY;
    tr.lastX = t.c.x;
    tr.lastY = t.c.y;
    tr.minY = std::min(tr.minY, t.c.y);
    tr.maxY = std::max(tr.maxY, t.c.y);
    ++tr.seen;
    // Where it will be heading by the time it reaches the jet, if it keeps its present drift.
    double lo = tr.minY, hi = tr.maxY;
    if (dx > 0.5 && left > x) {
      double eta = std::min(40.0, (left - (x + jet->halfW)) / dx);
      double ahead = t.c.y + dy * eta;
      lo = std::min(lo, ahead), hi = std::max(hi, ahead);
    }
    // An obstacle's circle already covers every turn it can take: a little room round it is enough.
    bool obstacle = startsWith(t.obj->myName, "woodBrick");
    double pad = jet->halfH + (obstacle ? 10 : kClearance);
    bands.push_back(
        {left - jet->halfW - 10, right + jet->halfW + 10, lo - t.halfH - pad, hi + t.halfH + pad, obstacle});
    // A rocket crosses the gap in a couple of dozen frames: fire when the UFO will be level by then.
    if (startsWith(fileOf(*t.obj), "ufo") && left > x && left < x + 330) {
      double when = (left - x) / 12;
      if (std::fabs(t.c.y + dy * when - y) < 30 || std::fabs(t.c.y - y) < 70) ufoInLine = true;
    }
  }
  // Is height h clear of every band that overlaps [lo, hi] across the screen?
  auto isFree = [&](double h, double lo, double hi) {
    return std::none_of(bands.begin(), bands.end(), [&](const Band& b) {
      return b.right > lo && b.left < hi && h > b.top && h < b.bottom;
    });
  };
  double nearLo = x, nearHi = x + kLookAhead;

  // Prefer a pickup in reach (judged against what will be around it when it arrives), then the cruise
  // height, then the free height nearest to where the jet is.
  double target = kCruise;
  int bestRank = 1 << 30;
  for (auto& t : all) {
    int rank = wanted(t);
    if (!rank || rank >= bestRank || t.c.x < x - 20 || t.c.x > x + kPickupReach) continue;
    double y2 = std::clamp(t.c.y, kTop - 30, kBottom + 10);
    if (isFree(y2, t.c.x - 5, t.c.x + 5)) target = y2, bestRank = rank;
  }
  if (!isFree(target, nearLo, bestRank == 1 ? x + 150 : nearHi)) {
    double best = 1e9;
    for (double h = kTop; h <= kBottom; h += 5)
      if (isFree(h, nearLo, nearHi) && std::fabs(h - y) < std::fabs(best - y)) best = h;
    if (best < 1e8) target = best;
  }
  // Never cross a band that is about to reach the jet: wait on this side of it, or leave it by the
  // nearer edge when the jet is already inside.
  for (auto& b : bands) {
    if (b.right < x - jet->halfW || b.left > x + (b.obstacle ? kEscapeAhead : 150)) continue;
    if (y > b.top && y < b.bottom) {
      // Out by the edge the jet reaches sooner: climbing pulls harder than falling does.
      double tUp = std::sqrt(2 * (y - b.top) / lift_), tDown = std::sqrt(2 * (b.bottom - y) / fall_);
      bool up = (tUp < tDown && b.top > kTop - 60) || b.bottom > kBottom + 60;
      target = up ? b.top - 10 : b.bottom + 10;
      break;
    }
    if (y <= b.top && target > b.top) target = std::min(target, b.top - 2);
    if (y >= b.bottom && target < b.bottom) target = std::max(target, b.bottom + 2);
  }
  bool targetAhead = ufoInLine;

  // Climb while the jet, a few frames on at its present speed, would sit below the target.
  // Where the jet would come to rest: rising, once gravity alone stops it; falling, once thrust does.
  // Both pulls are learnt from how the jet has answered so far, as a player learns the feel of a jet.
  bool climb;
  if (vy < 0)
    climb = y - vy * vy / (2 * fall_) > target;
  else
    climb = y + vy * vy / (2 * lift_) + 4 > target;
  if (y > 420) climb = true;
  if (climb != holding_) {
    climb ? press(*flyBtn, kFlyFinger) : release(*flyBtn, kFlyFinger);
    holding_ = climb;
  }

  if (targetAhead && frames_ - lastShot_ >= 10) {
    press(*gun, kGunFinger);
    release(*gun, kGunFinger);
    lastShot_ = frames_;
    ++shots_;
  }
}

}  // namespace skarvel
