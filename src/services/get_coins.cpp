/*
 * Builds the coin screen from a fixed table, one button for each reward. A press leads to offer,
 * which shows that reward's dialog; accepting it opens the page and, the first time, pays the
 * coins. The settings flag named in the table row is what remembers the payment.
 */
#include "services/get_coins.h"

#include <string>

#include "app/app.h"
#include "app/chrome.h"
#include "app/config.h"
#include "engine/core/console.h"

namespace skarvel::services {

namespace {

struct Reward {
  const char* control;
  const char* image;
  double x;
  const char* title;
  const char* message;
  const char* yes;
  std::string_view page;
  const char* flag;
  // Must agree with the amount spelled out in `message`; neither is derived from the other.
  double coins;
  const char* line;
};

const Reward kRewards[] = {
    {"control.reward.facebook", "gold_facebook.png", 100, "Like Us", "Reward is 20,000 coins.", "Like Us Now",
     skarvel::config::kPublisherFacebook, "FacebookLike", 20000, "facebook liked"},
    {"control.reward.twitter", "gold_twitter.png", 300, "Follow Us", "Reward is 15,000 coins.",
     "Follow Us Now", skarvel::config::kPublisherTwitter, "TwitterLike", 15000, "twitter followed"},
    {"control.reward.google", "gold_google.png", 500, "Follow Us", "Reward is 10,000 coins.", "Follow Us Now",
     skarvel::config::kPublisherGooglePlus, "GoogleLike", 10000, "google followed"},
};

void offer(App& app, const Reward& r) {
  // The callback keeps a reference to `r` past this call, which works because the rewards live in
  // a static table.
  app.engine.dialogs.showAlert(r.title, r.message, {r.yes, "No, Thanks"}, "No, Thanks",
                               [&app, &r](const eng::AlertEvent& e) {
                                 // Button indexes count from 1 here, so 1 is `r.yes`, the first
                                 // label in the list.
                                 if (e.action != "clicked" || e.index != 1) return;
                                 app.engine.openUrl(std::string(r.page));
                                 // Paid once over the life of the settings file; a flag that is not exactly
                                 // false pays nothing.
                                 if (!app.settings().isFalse(r.flag)) return;
                                 // From here on a repeated acceptance still opens the page but
                                 // stops at the check above.
                                 app.settings().set(r.flag, true);
                                 Wallet(app).pay(r.coins);
                                 eng::consoleLine(r.line);
                               });
}

}  // namespace

eng::GroupPtr buildGetCoins(App& app, eng::SceneContext&) {
  Chrome c = buildChrome(app, {.title = "GET EXTRA COINS", .backTo = "menu", .banner = Banner::Bottom});
  for (auto& r : kRewards)
    addButton(
        *c.content, r.control, r.image, r.x, 240, [&app, &r] { offer(app, r); }, 0.8, 0.9);
  return c.view;
}

}  // namespace skarvel::services
