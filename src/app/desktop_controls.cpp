#include "app/desktop_controls.h"

#include <string>

#include "services/zintra/board_view.h"

namespace skarvel {

const char* const kFlightKeyLegend =
    "SPACE / UP  fly     X / CTRL / ENTER  fire     P / ESC  pause     SPACE / ENTER / P  go     F11  full "
    "screen";
const char* const kMenuKeyLegend =
    "LEFT / RIGHT  choose     ENTER  next or buy     M  music     S  sound     F11  full screen";

std::shared_ptr<eng::Text> makeKeyLegend(bool keyboard, const char* text, double y) {
  if (!keyboard) return nullptr;
  auto t = eng::newText(text, 400, y, "Antonio", 16);
  t->setFill(235, 240, 250);
  t->name = "keyLegend";
  return t;
}

void bindDesktopControls(eng::Bindings& b) {
  // Flight. GO lies over the fly button, so a finger on the fly button at the intro presses GO as well.
  b.bind("space", {"go.png", "flyBtn.png"});
  b.bind("up", {"flyBtn.png"});
  for (const char* k : {"x", "left_ctrl"}) b.bind(k, {"gun_btn.png"});
  for (const char* k : {"return", "keypad_enter"}) b.bind(k, {"gun_btn.png", "go.png"});
  b.bind("p", {"pause.png", "go.png"});
  b.bind("escape", {"pause.png"});
  b.bind("pad_a", {"flyBtn.png"});
  for (const char* k : {"pad_x", "pad_righttrigger"}) b.bind(k, {"gun_btn.png"});
  b.bind("pad_start", {"pause.png", "go.png"});

  // Front-end screens. The chosen tile of a picker is the one at full size.
  auto chosen = [](const eng::DisplayObject& t) { return t.xScale() >= 1; };
  b.bindStep("right", "pickerTile", 1, chosen);
  b.bindStep("left", "pickerTile", -1, chosen);
  for (const char* k : {"return", "keypad_enter"}) b.bind(k, {"next_btn.png", "buy_btn.png"});
  b.bind("escape", {"back_btn.png", "plane_btn.png", "terrain_btn.png"});
  b.bind("m", {"music_on.png", "music_off.png"});
  b.bind("s", {"sound_on.png", "sound_off.png"});

  // The leaderboard view hides the screen beneath it, so its back button is the only one shown.
  for (const char* k : {"escape", "pad_b"}) b.bind(k, {services::kBoardCloseName});

  // Alerts: Enter the first button, Escape the one that says no, a number key its button.
  for (const char* k : {"return", "keypad_enter"}) b.bindAlert(k, 1);
  b.bindAlert("escape", eng::Bindings::kDecline);
  for (int n = 1; n <= 9; ++n) b.bindAlert(std::to_string(n), n);
}

}  // namespace skarvel
