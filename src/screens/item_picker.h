#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/chrome.h"
#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/scroll_view.h"

namespace skarvel {
class App;
}

namespace skarvel::screens {

struct PickerItem {
  int number = 0;     // the value chosenItem or lockedItem takes
  double x = 0;       // tile centre
  std::string image;  // what the tile shows; for a lockable item, the stored lock state
  // Empty for an item that is never locked; else the two names the stored state is compared with.
  std::string unlocked, locked;
  // Shown when image is no picture of the game: the lock key's default (empty: the locked name).
  std::string fallback;
};

struct PickerOptions {
  std::vector<PickerItem> items;
  // The row's control id: tile n is "<control>.n", or "<control>.n.locked" while it is locked.
  std::string control;
  double y = 220;
  // Tiles too many for the screen sit in a strip that scrolls sideways across the whole width.
  bool strip = false;
  // Tile scales set by the hint, each bounced back to rest.
  std::vector<std::pair<int, double>> hint;
  std::function<void(int chosen)> onNext;
  // Null for a screen where nothing is locked: no buy button.
  std::function<void(int locked)> onBuy;
};

// The row of tiles with the next and buy buttons in one place, one of them shown at a time. A tile reacts
// to every touch event on it, so the finger that drags the strip also chooses the tile it started on.
class ItemPicker {
 public:
  ItemPicker(eng::SceneContext& ctx, eng::Group& parent, PickerOptions o);
  ItemPicker(const ItemPicker&) = delete;
  ItemPicker& operator=(const ItemPicker&) = delete;

  int chosenItem() const { return chosen_; }
  int lockedItem() const { return locked_; }
  eng::DisplayObject* tile(int number) const;
  void hideTile(int number);
  eng::ScrollView* strip() { return strip_ ? &*strip_ : nullptr; }

  static constexpr double kRest = 0.8;
  static constexpr double kNextX = 650, kNextY = 390;

 private:
  void choose(size_t index);
  void hint();

  PickerOptions opts_;
  Bouncer bouncer_;
  std::vector<std::shared_ptr<eng::Image>> tiles_;
  std::shared_ptr<eng::Image> next_, buy_;
  std::optional<eng::ScrollView> strip_;
  int chosen_ = 0, locked_ = 0;
};

// The refusal shared by every screen that sells: "BUY COINS" leads to the get-coins screen, after
// beforeLeaving has run.
void showNotEnoughCoins(App& app, std::function<void()> beforeLeaving = {});

}  // namespace skarvel::screens
