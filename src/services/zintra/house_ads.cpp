#include "services/zintra/house_ads.h"

namespace skarvel::services {

namespace {
const char* providerName(AdProvider p) { return p == AdProvider::AdMob ? "admob" : "iads"; }
// A half banner, centred in its slot: small enough to leave the screens' titles and counters readable.
constexpr double kBannerWidth = 234, kBannerHeight = 30;
constexpr const char* kBannerChannel = "banners";
}  // namespace

HouseAds::HouseAds(eng::Engine& e) : engine_(e) {
  engine_.log.addChannel(kBannerChannel, [this] { return calls_; });
}

HouseAds::~HouseAds() { engine_.log.removeChannel(kBannerChannel); }

void HouseAds::init(std::string_view adUnitId, AdListener) {
  calls_.push_back({{"action", "init"}, {"provider", "admob"}, {"adUnitId", std::string(adUnitId)}});
}

void HouseAds::setCurrentProvider(AdProvider p) { current_ = p; }

void HouseAds::showBanner(double x, double y) {
  calls_.push_back({{"action", "show"}, {"provider", providerName(current_)}, {"x", x}, {"y", y}});
  if (banner_) banner_->removeSelf();
  banner_ = eng::newGroup();
  banner_->name = "banner";
  banner_->setPosition(x, y);
  auto back = eng::newRoundedRect(400, kBannerHeight / 2, kBannerWidth, kBannerHeight - 4, 8);
  back->setFill(20, 32, 52, 215);
  back->setStroke(250, 196, 60, 2);
  banner_->insert(back);
  auto text = eng::newText("SKARVEL  -  draw your own jet in world 8", 400, kBannerHeight / 2, "Antonio", 15);
  text->setFill(250, 220, 120);
  banner_->insert(text);
  engine_.overlay->insert(banner_);
}

void HouseAds::hide() {
  calls_.push_back({{"action", "hide"}, {"provider", providerName(current_)}});
  if (current_ == AdProvider::AdMob && banner_) {
    banner_->removeSelf();
    banner_.reset();
  }
}

}  // namespace skarvel::services
