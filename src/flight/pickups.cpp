/*
 * Runs the things the jet collects in flight, all described by one table. makePickups gives each
 * row a picture, a static body and listeners; the frame step then drifts it left until comeBack
 * puts it somewhere new on the right. A touch by the jet goes through takenByJet, which applies
 * the row's effect and hides the picture, while coins are paid by a separate collision listener. A
 * taken pickup is only hidden: its body keeps drifting, so visibility is the state that the
 * listeners test.
 */
#include "flight/pickups.h"

#include <stdexcept>
#include <string>

#include "app/app.h"
#include "app/wallet.h"
#include "engine/core/random.h"
#include "flight/body_kind.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
using L = PickupLayer;

// The table holds plain function pointers, so these two wrap the shield's member functions in the
// signature it expects.
bool shieldDown(const FlightScene& s) { return !s.shield.up(); }
void shieldOn(FlightScene& s) { s.shield.on(); }

// A new pickup is one row here and, unless it only pays, the function of its effect.
const std::vector<Pickup> kTable = {
    {.name = "rocketPack",
     .picture = kSpecialRocket,
     .left = 3000,
     .top = 300,
     .rotation = -50,
     .comeBackX = {800, 1500},
     .comeBackY = &WorldEntry::rocketPackY,
     // Not while special rockets are still armed.
     .comesBackShown = specialRocketsSpent,
     .taken = armSpecialRockets,
     .layer = L::UnderShieldBall},
    {.name = "shieldPickup",
     .picture = "e_ball0.png",
     .left = 1600,
     .top = 300,
     .comeBackX = {800, 10000},
     .comeBackY = &WorldEntry::shieldPickupY,
     .comesBackShown = shieldDown,
     .taken = shieldOn,
     .layer = L::UnderShieldBall},
    // Fills the tank at every step it overlaps the jet, shown or not.
    {.name = "fuelGallon",
     .picture = "fuel_gallon.png",
     .tag = "fuelGallon",
     .bodyKind = BodyKind::FuelGallon,
     .left = 2000,
     .top = 200,
     .comeBackX = {2000, 2000},
     .comeBackY = &WorldEntry::fuelGallonY,
     .taken = refillFuel,
     .takenWhileHidden = true,
     .layer = L::OverShieldBall},
    {.name = "coin_50",
     .picture = "coin_50.png",
     .bodyKind = BodyKind::Coin,
     .left = 200,
     .top = 300,
     .radius = 25,
     .comeBackX = {400, 1500},
     .comeBackY = &WorldEntry::coinsY,
     .pays = 100},
    {.name = "coin_100",
     .picture = "coin_100.png",
     .bodyKind = BodyKind::Coin,
     .left = 400,
     .top = 300,
     .radius = 25,
     .comeBackX = {400, 1500},
     .comeBackY = &WorldEntry::coinsY,
     .pays = 200},
    {.name = "coin_500",
     .picture = "coin_500.png",
     .bodyKind = BodyKind::Coin,
     .startFromEntry = true,
     .radius = 25,
     .comeBackX = {400, 1500},
     .comeBackY = &WorldEntry::coinsY,
     .pays = 500},
};

int randomIn(IntRange r) { return eng::randomRange(r.lo, r.hi); }

void comeBack(FlightScene& s, const Pickup& kind, eng::Image& item) {
  // x is drawn before y, whatever the compiler's argument order.
  int x = kind.comeBackX.lo == kind.comeBackX.hi ? kind.comeBackX.lo : randomIn(kind.comeBackX);
  // comeBackY is a pointer to a member of WorldEntry, so one shared table still gets each world's
  // own height range.
  item.setPosition(x, randomIn(s.entry->*kind.comeBackY));
  // A row without a test comes back shown. With one, a refused pickup still makes the trip hidden
  // and is asked again at its next return.
  item.setVisible(!kind.comesBackShown || kind.comesBackShown(s));
}

// The jet takes it (a rocket never meets it).
eng::PreSolveListener takenByJet(FlightScene& s, const Pickup& kind, eng::Image& item) {
  FlightScene* sp = &s;
  // The row lives in the constant table and the picture is owned by the scene's pickup list, so
  // the listener can hold bare pointers as long as that list is kept.
  const Pickup* k = &kind;
  eng::Image* it = &item;
  return eng::makePreSolve([sp, k, it](const eng::PreSolveEvent& e) {
    if (kindOf(e.other) != BodyKind::Jet) return;
    // Switched off before the visibility test, so that even a hidden pickup's body never pushes
    // the jet.
    e.contact->setEnabled(false);
    if (!k->takenWhileHidden && !it->isVisible()) return;
    if (k->taken) k->taken(*sp);
    it->hide();
  });
}

// "Began" comes before the pre-solve that hides the coin, so a shown coin pays once per pass.
eng::CollisionListener coinPayer(FlightScene& s, const Pickup& kind, eng::Image& coin) {
  FlightScene* sp = &s;
  int pay = kind.pays;
  eng::Image* c = &coin;
  return eng::makeCollision([sp, pay, c](const eng::CollisionEvent& e) {
    // Hidden coins still have bodies and still begin contacts, hence the visibility test: without
    // it a coin already taken could pay again before it comes back.
    if (e.phase != eng::CollisionPhase::Began || kindOf(e.other) != BodyKind::Jet || !c->isVisible()) return;
    App& app = *sp->app;
    Wallet wallet(app);
    wallet.pay(pay);
    app.playEffect(app.sounds.coinSound);
    showCoinsPaid(*sp, wallet.balance());
  });
}
}  // namespace

const std::vector<Pickup>& pickupTable() { return kTable; }

// Compares the names' text, going through the rows in order. The reference lasts until makePickups
// rebuilds the list.
PickupInFlight& Pickups::operator[](std::string_view name) {
  for (auto& p : items)
    if (p.kind->name == name) return p;
  throw std::out_of_range("no pickup named " + std::string(name));
}

void makePickups(FlightScene& s) {
  auto& items = s.pickups.items;
  items.clear();
  for (const Pickup& kind : kTable) {
    auto img = eng::newImage(kind.picture);
    // For such a row the table's own left and top are ignored; coin_500 leaves them at 0 and
    // starts at the entry's corner.
    double left = kind.startFromEntry ? s.entry->bigCoinStartX : kind.left;
    double top = kind.startFromEntry ? s.entry->bigCoinStartY : kind.top;
    // Placed by the top-left corner at first; from then on by the centre.
    img->setPosition(left + img->width() / 2, top + img->height() / 2);
    img->setRotation(kind.rotation);
    s.ctx->physics().addBody(*img, {.type = eng::BodyType::Static,
                                    .density = 1,
                                    .bounce = 0.1,
                                    .friction = 2,
                                    .radius = kind.radius,
                                    .kind = bits(kind.bodyKind)});
    if (*kind.tag) img->myName = kind.tag;
    items.push_back({.kind = &kind, .image = img});
  }

  FlightScene* sp = &s;
  for (PickupInFlight& p : items) {
    const Pickup* k = p.kind;
    // The closures take the picture and the table row, not the list element, so they do not depend
    // on where the vector keeps its elements.
    eng::Image* item = p.image.get();
    p.step = eng::makeFrameHandler(k->name, [sp, k, item] {
      // The test is strict: at exactly -50 the pickup takes one more step left, and comes back on
      // the frame after. The speed is read from the scene each frame, so a change applies at once.
      if (item->x() < -50)
        comeBack(*sp, *k, *item);
      else
        item->setX(item->x() - sp->objectSpeed);
    });
    p.preSolve = takenByJet(s, *k, *item);
    item->body()->addPreSolve(p.preSolve);
    if (k->pays > 0) {
      p.payer = coinPayer(s, *k, *item);
      item->body()->addCollision(p.payer);
    }
  }
}

}  // namespace skarvel::flight
