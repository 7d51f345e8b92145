/*
 * Builds the frame shared by the front-end screens, along with their buttons, switches and scale
 * bounces. Children go in from back to front, so the order of the inserts in buildChrome decides
 * what covers what. Button actions run long after the build, so they refer to the app and keep
 * their own copies of the strings they need. Bouncer remembers one tween id per object, which lets
 * a new scale or a touch stop the bounce before it.
 */
#include "app/chrome.h"

#include <cmath>
#include <cstdio>

#include "app/app.h"

namespace skarvel {

namespace {
constexpr double kBounceMs = 1000;
}

std::shared_ptr<eng::Image> addButton(eng::Group& parent, const std::string& control, const std::string& file,
                                      double x, double y, std::function<void()> act, double rest,
                                      double pressed) {
  auto b = eng::newImage(file);
  b->control = control;
  b->setPosition(x, y);
  makePressable(*b, std::move(act), rest, pressed);
  parent.insert(b);
  return b;
}

void addToggle(App& app, eng::Group& parent, const std::string& control, const std::string& key,
               const std::string& onFile, const std::string& offFile, double left, double top) {
  auto on = eng::newImage(onFile);
  auto off = eng::newImage(offFile);
  // Placed by the corner but scaled about the centre, like every other button.
  for (auto& img : {on, off}) {
    img->control = control;
    img->setPosition(left + img->width() / 2, top + img->height() / 2);
    img->hide();
    parent.insert(img);
  }
  // A switch holding neither true nor false shows neither image, so it cannot be flipped.
  if (app.settings().isTrue(key)) on->show();
  if (app.settings().isFalse(key)) off->show();

  // One release flips it: the image it was pressed on goes, the other shows.
  auto flip = [&app, key](eng::Image* from, eng::Image* to, bool value) {
    // Plain pointers, because a shared pointer to the image that carries this handler would keep
    // that image alive for good. Both images sit in the same parent.
    return [&app, key, from, to, value] {
      from->hide();
      to->show();
      app.settings().set(key, value);
      app.save();
    };
  };
  // With the setting true, a release on the "on" image hides it, shows the "off" image and stores
  // false; the other handler does the reverse.
  makePressable(*on, flip(on.get(), off.get(), false));
  makePressable(*off, flip(off.get(), on.get(), true));
}

void Bouncer::set(const eng::ObjectPtr& obj, double scale) {
  // The tween has to go before the new scale is written, or its next step would overwrite that
  // scale. Entries stay after a bounce has run out, so the id may belong to a finished tween.
  if (auto it = running_.find(obj.get()); it != running_.end()) {
    ctx_.tweens.cancel(it->second);
    running_.erase(it);
  }
  obj->setScale(scale);
}

void Bouncer::bounce(const eng::ObjectPtr& obj, double from, double rest) {
  set(obj, from);
  running_[obj.get()] =
      ctx_.tweens.to(obj, {.xScale = rest, .yScale = rest}, kBounceMs, eng::Easing::OutBounce);
}

void Bouncer::guard(const eng::ObjectPtr& obj) {
  // Wraps the handler the object has at this moment, so call it after makePressable: a handler set
  // later would replace the guard. The wrapper holds this Bouncer, which must outlive the object's
  // touches.
  eng::TouchHandler own = obj->touchHandler();
  eng::DisplayObject* raw = obj.get();
  obj->setTouchHandler([this, raw, own](const eng::TouchEvent& e) {
    if (auto it = running_.find(raw); it != running_.end()) {
      ctx_.tweens.cancel(it->second);
      running_.erase(it);
    }
    if (own) own(e);
  });
}

Chrome buildChrome(App& app, const ChromeOptions& o) {
  if (o.banner == Banner::Bottom) app.zintraLib().Show_BOTTOM_Ads();
  if (o.banner == Banner::Top) app.zintraLib().Show_TOP_Ads();

  Chrome c;
  c.view = eng::newGroup();
  eng::Group& g = *c.view;

  auto bg = eng::newImageRect("bg_home.png", app.W, app.H);
  bg->setPosition(app.centerX, app.centerY);
  g.insert(bg);

  g.insert(eng::newText(o.title, app.centerX, 39, "Antonio", 27));

  auto gold = eng::newImage("gold.png");
  gold->setAnchor(0, 0);
  gold->setPosition(10, 15);
  g.insert(gold);

  // Set once: the counter shows the balance of the moment the screen was built.
  c.counter = eng::newText(coinText(Wallet(app).balance()), 60, 38, "Antonio", 30);
  // Anchored at its left edge, so a longer balance grows to the right, away from the coin image.
  c.counter->setAnchor(0, 0.5);
  g.insert(c.counter);

  if (o.leaderboard) {
    auto lb = eng::newImage("leaderboard_btn.png");
    lb->control = "control.leaderboard";
    lb->setPosition(550, 40);
    // It grows when pressed instead of shrinking.
    makePressable(
        *lb, [&app] { app.zintraLib().showLeaderboard(); }, 1.0, 1.1);
    g.insert(lb);
  }

  if (!o.backTo.empty()) {
    // Created at a provisional position, since the Centre place depends on the image's height: one
    // 60 high is centred at y 390, with its top edge at 360.
    auto back = addButton(g, "control.back", "back_btn.png", 0, 0,
                          [&app, to = o.backTo] { app.engine.scenes.gotoScene(to); });
    if (o.backPlace == BackPlace::Centre)
      back->setPosition(400, 360 + back->height() / 2);
    else
      back->setPosition(700, 370);
  }

  if (o.getCoins)
    addButton(g, "control.getCoins", "get_coins.png", 400, 390,
              [&app] { app.engine.scenes.gotoScene("buy_gold"); });

  c.content = eng::newGroup();
  g.insert(c.content);

  addToggle(app, g, "control.sound", "soundOn", "sound_on.png", "sound_off.png", 725, 6);
  addToggle(app, g, "control.music", "musicOn", "music_on.png", "music_off.png", 650, 6);
  return c;
}

}  // namespace skarvel
