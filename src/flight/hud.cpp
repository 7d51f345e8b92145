/*
 * Builds the rocket and coin counters and rewrites them as their values change. makeCounters must
 * run first, since the other scene calls use the texts and icon it leaves in s.hud. showCoinsPaid
 * only displays the balance it is handed, while payCoins pays into the wallet and then reads the
 * balance back.
 */
#include "flight/hud.h"

#include <algorithm>

#include "app/wallet.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

// The rim is 8% of the font size, held between 1.5 and 3: size 24 gives 1.92, while size 50 works
// out at 4 and gets 3.
void outlineOverBackdrop(eng::Text& t) { t.setOutline(std::clamp(t.fontSize() * 0.08, 1.5, 3.0)); }

void makeCounters(FlightScene& s) {
  Hud& h = s.hud;
  h.rocketIcon = eng::newImage(kSpecialRocket);
  h.rocketIcon->setScale(0.8);
  h.rocketIcon->setRotation(-50);
  h.rocketIcon->setAlpha(0.5);
  h.rocketIcon->setPosition(550, 40);
  h.rocketNumber = eng::newText("0", 600, 40, "Antonio", 24);
  h.rocketNumber->setAnchor(0, 0.5);
  h.rocketNumber->setPosition(600, 40);
  outlineOverBackdrop(*h.rocketNumber);

  h.coinIcon = eng::newImage("gold.png");
  h.coinIcon->setScale(0.6);
  h.coinIcon->setPosition(20, 55);
  h.coinNumber = eng::newText(coinText(Wallet(*s.app).balance()), 40, 55, "Antonio", 20);
  h.coinNumber->setAnchor(0, 0.5);
  h.coinNumber->setPosition(40, 55);
  outlineOverBackdrop(*h.coinNumber);
}

void showRocketsLeft(FlightScene& s, int left) { s.hud.rocketNumber->setText(std::to_string(left)); }

void showRocketsArmed(FlightScene& s, bool armed) { s.hud.rocketIcon->setAlpha(armed ? 1 : 0.5); }

void showCoinsPaid(FlightScene& s, double balance) {
  Hud& h = s.hud;
  h.coinNumber->setText(coinText(balance));
  h.coinNumber->setScale(2);
  // A payment during the last bounce would leave two tweens driving the same scale, so the earlier
  // one is cancelled first.
  s.ctx->tweens.cancel(h.coinBounce);
  h.coinBounce = s.ctx->tweens.to(h.coinNumber, {.xScale = 1, .yScale = 1}, 1000, eng::Easing::OutBounce);
}

void payCoins(FlightScene& s, double coins) {
  Wallet wallet(*s.app);
  wallet.pay(coins);
  s.hud.coinNumber->setText(coinText(wallet.balance()));
}

}  // namespace skarvel::flight
