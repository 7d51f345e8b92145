#pragma once
#include "engine/host/engine.h"
#include "services/zintra/providers.h"

namespace skarvel::services {

// The game's own banner, drawn in the slot the screen asks for; no network.
class HouseAds : public AdNetwork {
 public:
  explicit HouseAds(eng::Engine& e) : engine_(e) {}
  void init(std::string_view adUnitId, AdListener listener) override;
  void setCurrentProvider(AdProvider provider) override;
  void showBanner(double x, double y) override;
  void hide() override;

 private:
  eng::Engine& engine_;
  AdProvider current_ = AdProvider::AdMob;
  eng::GroupPtr banner_;
};

}  // namespace skarvel::services
