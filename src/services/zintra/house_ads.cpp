#include "services/zintra/house_ads.h"

namespace skarvel::services {

namespace {
const char* providerName(AdProvider p) { return p == AdProvider::AdMob ? "admob" : "iads"; }
constexpr const char* kBannerChannel = "banners";

struct BannerLook {
  double centreX, width, height, textSize;
  const char* text;
};
// Below the bottom row of buttons: a half banner centred in its slot.
constexpr BannerLook kBottomBanner{400, 234, 30, 15, "SKARVEL  -  draw your own jet in world 8"};
// The top slot is the upgrade shop's and the flight scenes'. Both leave x 350..515 free above y 21: right
// of the flight's longest best-score line (to x 348) and of the shop's coin counter, left of the shop's
// leaderboard button and of the flight's rocket counter, above the shop's title.
constexpr BannerLook kTopBanner{433, 160, 20, 13, "Draw your own jet in world 8"};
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
  auto back =
      eng::newRoundedRect(look.centreX, look.height / 2, look.width, look.height - 4, look.height / 4);
  back->setFill(20, 32, 52, 215);
  back->setStroke(250, 196, 60, 2);
  banner_->insert(back);
  auto text = eng::newText(look.text, look.centreX, look.height / 2, "Antonio", look.textSize);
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
