#pragma once
// The scene's advertising configuration: on creation it writes the unit ids and the banner
// position into the ad manager and starts it. Made again with every load, so later loads only
// rewrite what later requests use; the manager starts once.
//
// The forwarding operations are for controls in the scene (the ads test widgets): each logs its
// own name and calls the manager.
#include <span>
#include <string>

#include "engine/scene/Component.h"
#include "game/ads/AdsManager.h"

namespace game {

class InitializeAdsManager : public eng::ComponentOf<InitializeAdsManager> {
public:
  BannerPos myBannerPosition = BannerPos::Bottom;
  std::string myPrimaryBannerID1;
  std::string myPrimaryBannerID2;
  std::string myPrimaryIntersID;
  std::string myPrimaryRewardedID;
  std::string mySecondaryGameID;
  std::string mySecondaryinterID;
  std::string mySecondaryRewadedID;
  bool TestAds = false;

  // The primary network's published sample units, which serve test ads only.
  struct SampleUnits {
    std::string banner;
    std::string rectangle;
    std::string interstitial;
    std::string rewarded;
  };
  void setSampleUnits(SampleUnits units) { sample_ = std::move(units); }

  void awake() override;
  std::span<const eng::Operation> operations() const override;

  void ShowBanner();
  void ShowBannerRectangle();
  void HideBanner();
  void HideBannerRectangle();
  void ShowPrimaryInterstitial();
  void ShowPrimaryRewarded();
  void ShowSecondaryInters();
  void ShowSecondaryRewarded();
  void HideAllAds();

private:
  SampleUnits sample_;
};

}  // namespace game
