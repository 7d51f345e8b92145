#pragma once
#include <string>

namespace skarvel {

class App;

// Coins as the counters show them: whole numbers without a decimal point.
std::string coinText(double coins);

// The one currency, kept under "Coin" in the settings record. Every screen and mechanic that touches coins
// goes through here, so the key and the save rule live in one place.
class Wallet {
 public:
  explicit Wallet(App& app) : app_(app) {}

  double balance() const;
  bool canAfford(double price) const { return balance() >= price; }
  // Adds coins and saves at once.
  void pay(double coins);
  // Takes the price when the balance covers it. Does not save: a purchase changes other keys too, and the
  // caller saves once after its last change.
  bool trySpend(double price);

 private:
  App& app_;
};

}  // namespace skarvel
