#pragma once
// Our primary network: banners, medium rectangles, interstitials and rewarded videos served from
// a house inventory, with the behaviour the configuration chooses (Behaviour.h). Units are known
// to the behaviour by kind: "banner", "rectangle", "interstitial", "rewarded".
//
// A unit's life: created -> load requested -> loaded (its flag, set when the answer lands) ->
// shown (the flag drops at once, so a unit is shown once per load) -> on screen until the viewer
// closes it -> closed. A destroyed unit ignores answers still on their way.
#include <memory>

#include "engine/ads/HouseCore.h"
#include "engine/ads/PrimaryNetwork.h"

namespace eng::ads {

class HousePrimaryNetwork : public PrimaryNetwork {
public:
  explicit HousePrimaryNetwork(HouseSetup setup);

  void initialize(std::function<void()> done) override;
  std::shared_ptr<BannerView> createBannerView(const std::string& unitId, BannerSize size,
                                               AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;
  void settle(double now) override { core_->settle(now); }

  // Main thread; requests made from now on behave so.
  void setBehaviour(Behaviour b) { core_->setBehaviour(std::move(b)); }
  const Behaviour& behaviour() const { return core_->behaviour(); }

private:
  std::shared_ptr<HouseCore> core_;
};

}  // namespace eng::ads
