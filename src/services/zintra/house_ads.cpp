#include "services/zintra/house_ads.h"

namespace skarvel::services {

namespace {
const char* providerName(AdProvider p) { return p == AdProvider::AdMob ? "admob" : "iads"; }
constexpr const char* kBannerChannel = "banners";

struct BannerLook {
  double centreX, centreY, width, height, textSize;  // centre within the slot the screen asks for
  const char* text;
};
// A half banner at the foot of the bottom slot, clear of everything the screens put above y 461: the bottom
// row of the front end (to y 422) and the designer's buttons resting on its canvas (to y 460), where the
// banner of the screen before stays, the designer asking for none.
constexpr BannerLook kBottomBanner{400, 35, 234, 16, 12, "SKARVEL  -  draw your own jet in world 8"};
// The top slot is the upgrade shop's and the flight scenes'. Both leave x 365..517 free above y 21: right
// of the flight's longest best-score line (level 40 with a four-digit count, to x 356) and of the shop's
// coin counter, left of the shop's leaderboard button and of the flight's rocket counter, above the shop's
// title; on the designer that world 8's game over opens, it lies between the preview and the play button.
constexpr BannerLook kTopBanner{441, 10, 142, 16, 12, "Draw your own jet in world 8"};
}  // namespace

HouseAds::HouseAds(eng::Engine& e) : engine_(e) {
  engine_.log.addChannel(kBannerChannel, [this] { return calls_; });
}

HouseAds::~HouseAds() { engine_.log.removeChannel(kBannerChannel); }

void HouseAds::init(std::string_view adUnitId, AdListener) {
  calls_.push_back({{"action", "init"}, {"provider", "admob"}, {"adUnitId", std::string(adUnitId)}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
}

void HouseAds::setCurrentProvider(AdProvider p) { current_ = p; }

void HouseAds::showBanner(double x, double y) {
  calls_.push_back({{"action", "show"}, {"provider", providerName(current_)}, {"x", x}, {"y", y}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  if (banner_) banner_->removeSelf();
  banner_ = eng::newGroup();
  banner_->name = "banner";
  banner_->setPosition(x, y);
  const BannerLook& look = y < 240 ? kTopBanner : kBottomBanner;
  auto back = eng::newRoundedRect(look.centreX, look.centreY, look.width, look.height, look.height / 4);
  back->setFill(20, 32, 52, 215);
  back->setStroke(250, 196, 60, 2);
  banner_->insert(back);
  auto text = eng::newText(look.text, look.centreX, look.centreY, "Antonio", look.textSize);
  text->setFill(250, 220, 120);
  banner_->insert(text);
  engine_.overlay->insert(banner_);
}

void HouseAds::hide() {
  calls_.push_back({{"action", "hide"}, {"provider", providerName(current_)}});
  eng::keepTail(calls_);  // the log keeps only the latest calls
  if (current_ == AdProvider::AdMob && banner_) {
    banner_->removeSelf();
    banner_.reset();
  }
}

}  // namespace skarvel::services
