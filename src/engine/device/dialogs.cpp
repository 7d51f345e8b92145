#include "engine/device/dialogs.h"

#include "engine/host/engine.h"

namespace eng {

namespace {
constexpr const char* kFont = "Antonio";
}

Dialogs::Dialogs(Engine& e) : layer(newGroup()), engine_(e) {}

void Dialogs::closeUi() {
  while (layer->numChildren()) layer->children().back()->removeSelf();
}

void Dialogs::build(const std::string& title, const std::string& message,
                    const std::vector<std::string>& buttons, const std::function<void(int)>& onButton) {
  closeUi();
  auto dim = newRect(400, 240, 800, 480);
  dim->setFill(0, 0, 0, 140);
  dim->setTouchHandler([](const TouchEvent&) {});
  layer->insert(dim);
  double w = 420, h = 190;
  auto panel = newRoundedRect(400, 240, w, h, 14);
  panel->setFill(242, 242, 247);
  panel->setStroke(90, 90, 110, 2);
  layer->insert(panel);
  auto t = newText(title, 400, 240 - h / 2 + 30, kFont, 26);
  t->setFill(20, 20, 30);
  layer->insert(t);
  auto m = newText(message, 400, 240 - 10, kFont, 19);
  m->setFill(40, 40, 50);
  layer->insert(m);
  size_t n = std::max<size_t>(1, buttons.size());
  double bw = (w - 40 - 20 * double(n - 1)) / double(n);
  for (size_t i = 0; i < buttons.size(); ++i) {
    double bx = 400 - w / 2 + 20 + bw / 2 + double(i) * (bw + 20);
    auto b = newRoundedRect(bx, 240 + h / 2 - 38, bw, 46, 10);
    b->setFill(60, 120, 200);
    int index = int(i) + 1;
    b->setTouchHandler([onButton, index](const TouchEvent& e) {
      if (e.phase == TouchPhase::Ended) onButton(index);
    });
    layer->insert(b);
    auto bt = newText(buttons[i], bx, 240 + h / 2 - 38, kFont, 20);
    layer->insert(bt);
  }
}

void Dialogs::showAlert(const std::string& title, const std::string& message,
                        std::vector<std::string> buttons, AlertCallback cb) {
  if (alert_.open) dismissAlert();
  alert_ = {true, title, message, buttons, std::move(cb), engine_.scenes.active()};
  build(title, message, buttons, [this](int i) { answerAlert(i); });
}

nlohmann::json Dialogs::alertJson() const {
  if (!alert_.open) return nullptr;
  return {{"title", alert_.title}, {"message", alert_.message}, {"buttons", alert_.buttons}};
}

bool Dialogs::answerAlert(int button) {
  if (!alert_.open || button < 1 || size_t(button) > alert_.buttons.size()) return false;
  auto cb = std::move(alert_.cb);
  alert_ = {};
  closeUi();
  if (cb) engine_.runHandler([&] { cb({"clicked", button}); });
  return true;
}

bool Dialogs::dismissAlert() {
  if (!alert_.open) return false;
  auto cb = std::move(alert_.cb);
  alert_ = {};
  closeUi();
  if (cb) engine_.runHandler([&] { cb({"cancelled", 0}); });
  return true;
}

void Dialogs::showComposer(const std::string& message, std::vector<std::string> urls,
                           const std::string& image, ComposerCallback cb) {
  engine_.log.popups.push_back({{"popup", "tweet"}, {"message", message}, {"urls", urls}, {"image", image}});
  composer_ = {true, std::move(cb), engine_.scenes.active()};
  build("Tweet", message, {"Cancel", "Send"},
        [this](int i) { answerComposer(i == 2 ? "sent" : "cancelled"); });
}

bool Dialogs::answerComposer(const std::string& result) {
  if (!composer_.open) return false;
  auto cb = std::move(composer_.cb);
  composer_ = {};
  closeUi();
  if (cb) engine_.runHandler([&] { cb(result); });
  return true;
}

void Dialogs::showRatePopup(const std::string& iosStoreId, const std::vector<std::string>& androidStores) {
  engine_.log.popups.push_back(
      {{"popup", "rate"}, {"iOSAppId", iosStoreId}, {"supportedAndroidStores", androidStores}});
}

void Dialogs::closeFor(SceneContext* owner) {
  // Answers meant for a scene that is gone have nobody to go to.
  if (alert_.open && alert_.owner == owner) alert_ = {}, closeUi();
  if (composer_.open && composer_.owner == owner) composer_ = {}, closeUi();
}

}  // namespace eng
