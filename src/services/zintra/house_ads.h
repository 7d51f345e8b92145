#pragma once
#include "engine/runtime/engine.h"
#include "services/zintra/providers.h"

namespace skarvel::services {

// The game's own banner, drawn in the slot the screen asks for; no network.
class HouseAds : public AdNetwork {
 public:
  // Its banner requests show in the platform log as "banners".
  explicit HouseAds(eng::Engine& e);
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;
  void init(std::string_view adUnitId, AdListener listener) override;
  void setCurrentProvider(AdProvider provider) override;
  void showBanner(double x, double y) override;
  void hide() override;

 private:
  eng::Engine& engine_;
  nlohmann::json calls_ = nlohmann::json::array();
  AdProvider current_ = AdProvider::AdMob;
  eng::GroupPtr banner_;
};

}  // namespace skarvel::services
