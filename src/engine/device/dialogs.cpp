/*
 * Draws alerts and a message composer as shapes and text in a single layer. Showing one stores its
 * callback and the active scene, then build replaces whatever the layer held. An answer, from a
 * button or a direct call, clears that state, empties the layer and runs the callback through the
 * host. The rate popup draws nothing and is only logged.
 */
#include "engine/device/dialogs.h"

#include "engine/assets/assets.h"

namespace eng {

Dialogs::Dialogs(DialogHost& host, PlatformLog& log, DialogStyle style)
    : layer(newGroup()), host_(host), log_(log), style_(std::move(style)) {}

void Dialogs::closeUi() {
  while (layer->numChildren()) layer->children().back()->removeSelf();
}

namespace {
// Native alerts wrap their message; so does ours, by words, to the panel's width.
std::vector<std::string> wrap(const std::string& text, const std::string& font, double width, int size) {
  // Words gather in word and move to line once a space or newline ends them. A newline pushes the
  // line even when it is empty, so blank lines in the message survive.
  std::vector<std::string> lines;
  std::string line, word;
  auto fits = [&](const std::string& t) { return Assets::instance().textSize(font, size, t).first <= width; };
  auto flushWord = [&] {
    if (word.empty()) return;
    std::string next = line.empty() ? word : line + " " + word;
    // A word wider than the panel still gets a line to itself, because an empty line takes it
    // without measuring.
    if (line.empty() || fits(next)) {
      line = next;
    } else {
      lines.push_back(line);
      line = word;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') lines.push_back(line), line.clear();
    } else {
      word += c;
    }
  }
  flushWord();
  // An empty message still yields one empty line, so the panel keeps room for it.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

void Dialogs::build(const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons, const std::function<void(int)>& onButton) {
  closeUi();
  auto dim = newRect(400, 240, 800, 480);
  dim->fill = style_.dim;
  dim->setTouchHandler([](const TouchEvent&) {});
  layer->insert(dim);
  const double w = 460, lineH = 24;
  const std::string& font = style_.font;
  auto lines = wrap(message, font, w - 40, 19);
  // The panel grows with the text around a fixed centre: two lines give h = 130 + 48 = 178 and top
  // = 240 - 89 = 151.
  double h = 130 + lineH * double(lines.size());
  double top = 240 - h / 2;
  auto panel = newRoundedRect(400, 240, w, h, 14);
  panel->fill = style_.panel;
  panel->setStroke(style_.border.r, style_.border.g, style_.border.b, 2);
  layer->insert(panel);
  auto t = newText(title, 400, top + 30, font, 26);
  t->fill = style_.title;
  layer->insert(t);
  for (size_t i = 0; i < lines.size(); ++i) {
    auto m = newText(lines[i], 400, top + 66 + lineH * double(i), font, 19);
    m->fill = style_.message;
    layer->insert(m);
  }
  // At least one, so the width below never divides by zero when there are no buttons.
  size_t n = std::max<size_t>(1, buttons.size());
  // The buttons share the width left after 20 at each side and 20 between neighbours: two get (460
  // - 40 - 20) / 2 = 200 each, centred at x = 290 and 510.
  double bw = (w - 40 - 20 * double(n - 1)) / double(n);
  double by = top + h - 38;
  for (size_t i = 0; i < buttons.size(); ++i) {
    double bx = 400 - w / 2 + 20 + bw / 2 + double(i) * (bw + 20);
    auto b = newRoundedRect(bx, by, bw, 46, 10);
    b->fill = style_.button;
    // Buttons are numbered from 1; 0 is left to mean no button, as in a cancelled alert.
    int index = int(i) + 1;
    b->setTouchHandler([onButton, index](const TouchEvent& e) {
      if (e.phase == TouchPhase::Ended) onButton(index);
    });
    layer->insert(b);
    auto label = newText(buttons[i], bx, by, font, 20);
    label->fill = style_.buttonText;
    layer->insert(label);
  }
}

void Dialogs::showAlert(const std::string& title, const std::string& message,
                        std::vector<std::string> buttons, const std::string& decline, AlertCallback cb) {
  // The alert being replaced gets its cancelled answer before the new one is stored.
  if (alert_.open) dismissAlert();
  // Stays 0 when decline is empty or matches no button, and decline() then refuses to close the
  // alert.
  int declineAt = 0;
  for (size_t i = 0; i < buttons.size() && !decline.empty(); ++i)
    if (buttons[i] == decline) declineAt = int(i) + 1;
  alert_ = {true, title, message, buttons, declineAt, std::move(cb), host_.activeScene()};
  build(title, message, buttons, [this](int i) { answerAlert(i); });
}

nlohmann::json Dialogs::alertJson() const {
  if (!alert_.open) return nullptr;
  return {{"title", alert_.title}, {"message", alert_.message}, {"buttons", alert_.buttons}};
}

bool Dialogs::answerAlert(int button) {
  if (!alert_.open || button < 1 || size_t(button) > alert_.buttons.size()) return false;
  // The callback is moved out and the alert cleared before it runs, so a callback that shows
  // another alert does not have it wiped afterwards.
  auto cb = std::move(alert_.cb);
  alert_ = {};
  closeUi();
  if (cb) host_.runHandler([&] { cb({"clicked", button}); });
  return true;
}

bool Dialogs::decline() {
  // An open composer is answered ahead of an alert.
  if (composer_.open) return answerComposer("cancelled");
  return alert_.open && alert_.decline > 0 && answerAlert(alert_.decline);
}

bool Dialogs::dismissAlert() {
  if (!alert_.open) return false;
  auto cb = std::move(alert_.cb);
  alert_ = {};
  closeUi();
  if (cb) host_.runHandler([&] { cb({"cancelled", 0}); });
  return true;
}

void Dialogs::showComposer(const std::string& message, std::vector<std::string> urls,
                           const std::string& image, ComposerCallback cb) {
  if (!image.empty()) host_.finishPictures();
  log_.popups.push_back({{"popup", "tweet"}, {"message", message}, {"urls", urls}, {"image", image}});
  composer_ = {true, std::move(cb), host_.activeScene()};
  // Button 2 is Send, so its index gives "sent" and Cancel gives "cancelled".
  build("Tweet", message, {"Cancel", "Send"},
        [this](int i) { answerComposer(i == 2 ? "sent" : "cancelled"); });
}

bool Dialogs::answerComposer(const std::string& result) {
  if (!composer_.open) return false;
  auto cb = std::move(composer_.cb);
  composer_ = {};
  closeUi();
  if (cb) host_.runHandler([&] { cb(result); });
  return true;
}

void Dialogs::showRatePopup(const std::string& iosStoreId, const std::vector<std::string>& androidStores) {
  log_.popups.push_back(
      {{"popup", "rate"}, {"iOSAppId", iosStoreId}, {"supportedAndroidStores", androidStores}});
}

void Dialogs::closeFor(SceneContext* owner) {
  // Answers meant for a scene that is gone have nobody to go to.
  if (alert_.open && alert_.owner == owner) alert_ = {}, closeUi();
  if (composer_.open && composer_.owner == owner) composer_ = {}, closeUi();
}

}  // namespace eng
