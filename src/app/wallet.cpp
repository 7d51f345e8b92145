#include "app/wallet.h"

#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "settings/checked.h"

namespace skarvel {

namespace {
constexpr const char* kCoinKey = "Coin";
}

std::string coinText(double coins) {
  char buf[64];
  if (std::isfinite(coins) && coins == std::floor(coins) && std::fabs(coins) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", coins);
  else
    std::snprintf(buf, sizeof buf, "%g", coins);
  return buf;
}

double Wallet::balance() const { return settings::readNumber(app_.settings(), kCoinKey); }

void Wallet::pay(double coins) {
  app_.settings().set(kCoinKey, balance() + coins);
  app_.save();
}

bool Wallet::trySpend(double price) {
  double have = balance();
  if (have < price) return false;
  app_.settings().set(kCoinKey, have - price);
  return true;
}

}  // namespace skarvel
