#include "app/desktop_controls.h"

#include <string>

#include "services/zintra/board_view.h"

namespace skarvel {

// F11 is on the jet screen's legend; this one has the flight's own keys.
const char* const kFlightKeyLegend =
    "SPACE / UP  fly     X / CTRL / ENTER  fire     SPACE / ENTER / P  go     P  pause     ESC  pause, menu  "
    "   "
    "C  colours";
const char* const kMenuKeyLegend =
    "LEFT / RIGHT  choose     ENTER  next or buy     ESC  back     M  music     S  sound     F11  full "
    "screen";
const char* const kGameOverKeyLegend = "ENTER / SPACE  replay     ESC  menu     F / T / G  share";
const char* const kNewJetKeyLegend = "     N  new jet";
const char* const kLevelCompleteKeyLegend = "ENTER / SPACE  replay     ESC  next";
const char* const kChooserKeyLegend = "1 - 6  pick a colour     M  mix";
const char* const kDesignerKeyLegend =
    "S  save     C  colours     DEL  clear     ENTER  play     1 - 7  pick     M  mix";

std::shared_ptr<eng::Text> makeKeyLegend(bool keyboard, const char* text, double y) {
  if (!keyboard) return nullptr;
  auto t = eng::newText(text, 400, y, "Antonio", 16);
  t->setFill(235, 240, 250);
  t->name = "keyLegend";
  return t;
}

void bindDesktopControls(eng::Bindings& b) {
  // Each input presses the first of its controls that is shown, so one key serves every screen that shows
  // one of them. GO lies over the fly button, so a finger on the fly button at the intro presses GO as well.
  // The game-over and level-complete panels share the replay picture.
  const std::vector<std::string> replay = {"replay_level_btn.png"};
  const std::vector<std::string> leave = {"menu_btn.png",   "menu_level_btn.png",     "next_level_btn.png",
                                          "back_btn.png",   "plane_btn.png",          "terrain_btn.png",
                                          "color_hide.png", services::kBoardCloseName};
  const std::vector<std::string> goOn = {"next_btn.png", "buy_btn.png", "color_play.png"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };

  // Flight, and the panels that end it.
  b.bind("space", with({"go.png", "flyBtn.png"}, replay));
  b.bind("up", {"flyBtn.png"});
  for (const char* k : {"x", "left_ctrl"}) b.bind(k, {"gun_btn.png"});
  for (const char* k : {"return", "keypad_enter"})
    b.bind(k, with(with({"gun_btn.png", "go.png"}, replay), goOn));
  b.bind("p", {"pause.png", "go.png"});
  // Flying, Escape pauses; paused (or before GO), it leaves by the menu button, as on every other screen.
  b.bind("escape", with({"pause.png"}, leave));
  b.bind("n", {"color_newJet.png"});
  b.bind("f", {"facebook_icon.png"});
  b.bind("t", {"twitter_icon.png"});
  b.bind("g", {"google_icon.png"});

  // A pad: A flies, goes and goes on; B goes back; X fires and saves; Y is the new jet and the colours.
  b.bind("pad_a", with(with({"go.png", "flyBtn.png"}, replay), goOn));
  b.bind("pad_b", leave);
  for (const char* k : {"pad_x", "pad_righttrigger"}) b.bind(k, {"gun_btn.png", "color_save.png"});
  b.bind("pad_y", {"color_newJet.png", "change_bg_color.png", "color_arrow.png", "color_hide.png"});
  b.bind("pad_start", {"pause.png", "go.png"});

  // Front-end screens. The chosen tile of a picker is the one at full size.
  auto chosen = [](const eng::DisplayObject& t) { return t.xScale() >= 1; };
  for (const char* k : {"right", "pad_dpright"}) b.bindStep(k, "pickerTile", 1, chosen);
  for (const char* k : {"left", "pad_dpleft"}) b.bindStep(k, "pickerTile", -1, chosen);
  b.bind("m", {"music_on.png", "music_off.png", "mix.png"});
  b.bind("s", {"sound_on.png", "sound_off.png", "color_save.png"});

  // The backdrop colour chooser and the designer.
  b.bind("c", {"change_bg_color.png", "color_arrow.png", "color_hide.png"});
  for (const char* k : {"delete", "backspace"}) b.bind(k, {"color_clear.png"});
  for (int n = 1; n <= 7; ++n) b.bind(std::to_string(n), {swatchName(n)});

  // Alerts: Enter and pad A the first button, Escape and pad B the one that says no, a number key its button.
  for (const char* k : {"return", "keypad_enter", "pad_a"}) b.bindAlert(k, 1);
  for (const char* k : {"escape", "pad_b"}) b.bindAlert(k, eng::Bindings::kDecline);
  for (int n = 1; n <= 9; ++n) b.bindAlert(std::to_string(n), n);
}

std::string swatchName(int n) { return "swatch" + std::to_string(n); }

}  // namespace skarvel
