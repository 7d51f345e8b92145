// Coins at the edges of what a file can hold: at the top of the range, past it, and fractional.
#include "app/wallet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "harness.h"
#include "settings/defaults.h"

namespace skarvel::test {
namespace {

// Dumping and parsing gives a separate record to edit. The coins come in as JSON, so a case can
// start from a fraction or from a value past the top.
nlohmann::json recordWithCoins(const nlohmann::json& coins) {
  auto j = nlohmann::json::parse(settings::defaultRecord().json().dump());
  j["Coin"] = coins;
  j["RateAppInAppStore"] = true;
  return j;
}

int clampLines(const Harness& h) {
  // Matches only the start of the line, so the amount reported after it does not matter.
  return int(std::count_if(h.console.begin(), h.console.end(),
                           [](const std::string& l) { return l.starts_with("Setting Coin holds"); }));
}

// Fractions are dropped from the balance: 12.7 plus 700 is written as 712 and a further 100 gives
// 812, while 99.9 less 99 leaves 0. From 1e15 + 500 the file holds 1e15 after each payment, with
// one clamp line for the whole run. Doubles hold whole numbers of this size exactly, so the
// balances can be compared with EXPECT_EQ.
TEST(Wallet, PaymentsWriteWholeNumbersNeverPastTheTopAndSayAClampOnce) {
  struct Case {
    const char* name;
    nlohmann::json start;
    std::vector<double> changes;   // payments in, purchases out (negative)
    std::vector<double> balances;  // the file's Coin after each
    int lines;                     // "Setting Coin holds ..." lines in all
  } cases[] = {
      {"at the top", 1e15, {200, 100, 500, 200, 100}, {1e15, 1e15, 1e15, 1e15, 1e15}, 0},
      {"past the top", 1e15 + 500, {200, 100, 500, 200, 100}, {1e15, 1e15, 1e15, 1e15, 1e15}, 1},
      {"a fraction paid", 12.7, {700, 100}, {712, 812}, 0},
      {"a fraction spent", 99.9, {-99}, {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({.startScene = "menu", .settingsFile = recordWithCoins(c.start)});
    Wallet wallet(h.app());
    for (size_t i = 0; i < c.changes.size(); ++i) {
      if (c.changes[i] >= 0) {
        wallet.pay(c.changes[i]);
      } else {
        // trySpend takes a positive price, hence the sign change. The save follows because the
        // check below reads the file, not the balance in memory.
        ASSERT_TRUE(wallet.trySpend(-c.changes[i]));
        h.app().save();
      }
      EXPECT_EQ(h.fileSettings()["Coin"].get<double>(), c.balances[i]) << "after change " << i;
    }
    EXPECT_EQ(clampLines(h), c.lines);
  }
}

TEST(Wallet, CountersShowEveryDigitOfTheLargestBalance) {
  // Sixteen digits in full, with no exponent form such as 1e+15.
  EXPECT_EQ(coinText(1e15), "1000000000000000");
  EXPECT_EQ(coinText(712.7), "712");
  for (const char* scene : {"menu", "world_1"}) {
    SCOPED_TRACE(scene);
    Harness h({.startScene = scene, .settingsFile = recordWithCoins(1e15)});
    h.frames(1);
    EXPECT_NE(h.text("1000000000000000"), nullptr);
  }
}

}  // namespace
}  // namespace skarvel::test
