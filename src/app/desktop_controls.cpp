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
  const std::vector<std::string> replay = {"control.over.replay", "control.complete.replay"};
  const std::vector<std::string> leave = {
      "control.menu",   "control.over.menu", "control.complete.next", "control.back",
      "control.toJets", "control.toWorlds",  "control.palette.close", services::kBoardCloseControl};
  const std::vector<std::string> goOn = {"control.next", "control.buy", "control.designer.play"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };

  // Flight, and the panels that end it.
  b.bind("space", with({"control.go", "control.fly"}, replay));
  b.bind("up", {"control.fly"});
  for (const char* k : {"x", "left_ctrl"}) b.bind(k, {"control.gun"});
  for (const char* k : {"return", "keypad_enter"})
    b.bind(k, with(with({"control.gun", "control.go"}, replay), goOn));
  b.bind("p", {"control.pause", "control.go"});
  // Flying, Escape pauses; paused (or before GO), it leaves by the menu button, as on every other screen.
  b.bind("escape", with({"control.pause"}, leave));
  b.bind("n", {"control.over.newJet"});
  b.bind("f", {"control.over.facebook"});
  b.bind("t", {"control.over.twitter"});
  b.bind("g", {"control.over.google"});

  // A pad: A flies, goes and goes on; B goes back; X fires and saves; Y is the new jet and the colours.
  b.bind("pad_a", with(with({"control.go", "control.fly"}, replay), goOn));
  b.bind("pad_b", leave);
  for (const char* k : {"pad_x", "pad_righttrigger"}) b.bind(k, {"control.gun", "control.designer.save"});
  b.bind("pad_y", {"control.over.newJet", "control.chooser.open", "control.designer.palette",
                   "control.palette.close"});
  b.bind("pad_start", {"control.pause", "control.go"});

  // Front-end screens. The chosen tile of a picker is the one at full size.
  auto chosen = [](const eng::DisplayObject& t) { return t.xScale() >= 1; };
  for (const char* row : {"control.jet", "control.world", "control.speed"}) {
    for (const char* k : {"right", "pad_dpright"}) b.bindStep(k, row, 1, chosen);
    for (const char* k : {"left", "pad_dpleft"}) b.bindStep(k, row, -1, chosen);
  }
  b.bind("m", {"control.music", "control.chooser.mix", "control.palette.mix"});
  b.bind("s", {"control.sound", "control.designer.save"});

  // The backdrop colour chooser and the designer.
  b.bind("c", {"control.chooser.open", "control.designer.palette", "control.palette.close"});
  for (const char* k : {"delete", "backspace"}) b.bind(k, {"control.designer.clear"});
  // Six swatches in the chooser, seven in the palette.
  for (int n = 1; n <= 7; ++n) {
    std::vector<std::string> swatches = {"control.palette.swatch." + std::to_string(n)};
    if (n <= 6) swatches.insert(swatches.begin(), "control.chooser.swatch." + std::to_string(n));
    b.bind(std::to_string(n), swatches);
  }

  // Alerts: Enter and pad A the first button, Escape and pad B the one that says no, a number key its button.
  for (const char* k : {"return", "keypad_enter", "pad_a"}) b.bindAlert(k, 1);
  for (const char* k : {"escape", "pad_b"}) b.bindAlert(k, eng::Bindings::kDecline);
  for (int n = 1; n <= 9; ++n) b.bindAlert(std::to_string(n), n);
}

std::string swatchName(int n) { return "swatch" + std::to_string(n); }

}  // namespace skarvel
