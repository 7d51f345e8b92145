#include "services/about.h"

#include "app/app.h"
#include "app/chrome.h"

namespace skarvel::services {

namespace {

struct Credit {
  const char* text;
  double size, left, top;
  bool value;  // the credited name or source, in blue
};

// Everything the player sees or hears is drawn and synthesised by the game's own generator.
const Credit kCredits[] = {
    {"Some Graphics", 25, 0, 140, false}, {"Skarvel developers, drawn in code", 20, 0, 170, true},
    {"Jet Graphics", 25, 0, 260, false},  {"Skarvel developers, drawn in code", 20, 0, 290, true},
    {"Sound By", 25, 0, 330, false},      {"synthesised in code by artgen", 20, 0, 360, true},
    {"Music By", 25, 300, 330, false},    {"composed in code by artgen", 20, 300, 360, true},
    {"Font", 25, 300, 260, false},        {"Antonio, SIL Open Font License", 20, 300, 290, true},
};

}  // namespace

eng::GroupPtr buildAbout(App& app, eng::SceneContext&) {
  Chrome c = buildChrome(app, {.title = "ABOUT", .backTo = "menu", .backPlace = BackPlace::Corner});
  c.content->insert(eng::newEmbossedText("Skarvel developers", 400, 120, "Antonio", 50));
  for (auto& k : kCredits) {
    auto t = eng::newText(k.text, 0, 0, "Antonio", k.size);
    t->setAnchor(0, 0);
    t->setPosition(k.left, k.top);
    if (k.value) {
      // The credit blue is dark for the night sky behind it: a pale chip keeps it readable.
      constexpr double kPad = 5;
      auto chip = eng::newRoundedRect(0, 0, t->width() + 2 * kPad, t->height() - 4, 6);
      chip->setAnchor(0, 0);
      chip->setPosition(k.left - kPad, k.top + 3);
      chip->setFill(236, 242, 252, 225);
      c.content->insert(chip);
      t->setFill(0, 100, 225);
    }
    c.content->insert(t);
  }
  return c.view;
}

}  // namespace skarvel::services
