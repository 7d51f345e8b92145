#include "app/wallet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "settings/checked.h"

namespace skarvel {

namespace {
constexpr const char* kCoinKey = "Coin";
}

std::string coinText(double coins) {
  // Whole digits, however large: a balance never shows in exponent form.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", std::isfinite(coins) ? std::floor(coins) : 0.0);
  return buf;
}

double Wallet::balance() const { return settings::readNumber(app_.settings(), kCoinKey); }

namespace {
// A balance after a change: a whole number (a fraction from an edited file goes) within the range the game
// reads, so a payment at the top leaves the balance there rather than writing more than is read back.
double settle(double have, double change) {
  return std::clamp(std::floor(have + change), 0.0, settings::usableRange(kCoinKey).hi);
}
}  // namespace

void Wallet::pay(double coins) {
  app_.settings().set(kCoinKey, settle(balance(), coins));
  app_.save();
}

bool Wallet::trySpend(double price) {
  double have = balance();
  if (have < price) return false;
  app_.settings().set(kCoinKey, settle(have, -price));
  return true;
}

}  // namespace skarvel
