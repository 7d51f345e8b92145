#include "screens/item_picker.h"

#include <algorithm>

#include "app/app.h"
#include "app/chrome.h"
#include "engine/assets/assets.h"
#include "engine/core/console.h"
#include "settings/checked.h"

namespace skarvel::screens {

namespace {
// The stored state is drawn as the tile, but only as a picture of the assets folder; anything else (a path a
// file held, a name of no picture) shows the locked picture and leaves the tile inert as before.
std::string tilePicture(const PickerItem& it) {
  if (settings::isPlainFileName(it.image) && eng::Assets::instance().has(it.image)) return it.image;
  const std::string& shown = !it.fallback.empty() ? it.fallback : it.locked.empty() ? it.unlocked : it.locked;
  eng::consoleLine("Tile picture " + it.image.substr(0, 40) + " is no picture of the game; showing " + shown);
  return shown;
}
}  // namespace

namespace {
// The strip is a band across the screen, centred on the tiles' row.
constexpr double kStripHeight = 240;
constexpr double kTileSpacing = 400;
}  // namespace

ItemPicker::ItemPicker(eng::SceneContext& ctx, eng::Group& parent, PickerOptions o)
    : opts_(std::move(o)), bouncer_(ctx) {
  double tileY = opts_.y;
  eng::Group* row = &parent;
  if (opts_.strip) {
    double right = 0;
    for (auto& it : opts_.items) right = std::max(right, it.x + kTileSpacing / 2);
    // Scrolled to the end, the last tile rests where the second one stands at the start.
    strip_.emplace(eng::ScrollViewOptions{.left = 0,
                                          .top = opts_.y - kStripHeight / 2,
                                          .width = 800,
                                          .height = kStripHeight,
                                          .contentWidth = right});
    parent.insert(strip_->view());
    row = strip_->content().get();
    tileY = kStripHeight / 2;
  }
  for (size_t i = 0; i < opts_.items.size(); ++i) {
    auto t = eng::newImage(tilePicture(opts_.items[i]));
    t->setPosition(opts_.items[i].x, tileY);
    t->name = "pickerTile";
    // A tile the player must buy first says so in its id, as its picture does.
    const PickerItem& it = opts_.items[i];
    bool open = it.unlocked.empty() || it.image == it.unlocked;
    t->control = opts_.control + "." + std::to_string(it.number) + (open ? "" : ".locked");
    t->setScale(kRest);
    t->setTouchHandler([this, i](const eng::TouchEvent&) { choose(i); });
    row->insert(t);
    tiles_.push_back(t);
  }

  next_ = addButton(parent, "control.next", "next_btn.png", kNextX, kNextY, [this] {
    if (chosen_ != 0) {
      if (opts_.onNext) opts_.onNext(chosen_);
    } else {
      hint();
    }
  });
  if (opts_.onBuy) {
    buy_ = addButton(parent, "control.buy", "buy_btn.png", kNextX, kNextY, [this] {
      if (locked_ != 0) opts_.onBuy(locked_);
    });
    buy_->hide();
    bouncer_.guard(buy_);
  }
  bouncer_.guard(next_);
}

eng::DisplayObject* ItemPicker::tile(int number) const {
  for (size_t i = 0; i < opts_.items.size(); ++i)
    if (opts_.items[i].number == number) return tiles_[i].get();
  return nullptr;
}

void ItemPicker::hideTile(int number) {
  if (auto* t = tile(number)) t->hide();
}

void ItemPicker::choose(size_t index) {
  const PickerItem& it = opts_.items[index];
  bool open = it.unlocked.empty() || it.image == it.unlocked;
  bool shut = !it.unlocked.empty() && buy_ && it.image == it.locked;
  // A stored state that is neither name leaves the tile inert.
  if (!open && !shut) return;
  for (auto& t : tiles_) bouncer_.set(t, kRest);
  bouncer_.set(tiles_[index], 1);
  if (open) {
    chosen_ = it.number;
    next_->show();
    if (buy_) buy_->hide();
    bouncer_.attention(next_);
  } else {
    locked_ = it.number;
    buy_->show();
    next_->hide();
    bouncer_.attention(buy_);
  }
}

void ItemPicker::hint() {
  // Hidden tiles move too; they stay hidden.
  for (auto [number, from] : opts_.hint)
    for (size_t i = 0; i < opts_.items.size(); ++i)
      if (opts_.items[i].number == number) bouncer_.bounce(tiles_[i], from, kRest);
}

void showNotEnoughCoins(App& app, std::function<void()> beforeLeaving) {
  app.engine.dialogs.showAlert("NOT ENOUGH COINS", "YOU DON'T HAVE ENOUGH COINS", {"OK", "BUY COINS"}, "OK",
                               [&app, beforeLeaving = std::move(beforeLeaving)](const eng::AlertEvent& e) {
                                 if (e.action != "clicked" || e.index != 2) return;
                                 if (beforeLeaving) beforeLeaving();
                                 app.engine.scenes.gotoScene("buy_gold");
                               });
}

}  // namespace skarvel::screens
