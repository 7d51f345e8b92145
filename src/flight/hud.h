#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/time/tweens.h"

namespace skarvel::flight {

struct FlightScene;

// The head-up counters: special rockets left and the coin balance.
struct Hud {
  std::shared_ptr<eng::Image> rocketIcon, coinIcon;
  std::shared_ptr<eng::Text> rocketNumber, coinNumber;
  eng::TweenId coinBounce = 0;
};

// Light head-up text drawn straight over the backdrop gets a dark rim, so it reads over any backdrop colour
// the player picks (world 8's white canvas among them).
void outlineOverBackdrop(eng::Text& t);
// Both counters, the coins showing the balance at construction.
void makeCounters(FlightScene& s);
// The rocket counter's number, and its icon bright while special rockets are armed.
void showRocketsLeft(FlightScene& s, int left);
void showRocketsArmed(FlightScene& s, bool armed);
// A new balance: the number jumps to twice its size and bounces back.
void showCoinsPaid(FlightScene& s, double balance);
// Coins paid in the scene other than by a coin pickup (bonuses, share rewards): saved at once, and the
// counter shows the new balance without the pickup's bounce.
void payCoins(FlightScene& s, double coins);

}  // namespace skarvel::flight
