#pragma once
// The one owner of advertising. The game asks it to show interstitials and rewarded videos and
// polls the three reward flags it raises when a video has been watched to the end.
//
// For now the networks behind it are a stand-in: nothing is shown, and tests and the bot say
// whether a rewarded video is available and when one has been watched.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class AdsManager : public eng::ComponentOf<AdsManager> {
public:
  // The one ad manager, created on first use on an object of its own that survives loads.
  static AdsManager& Instance();
  static bool exists();

  int rewardType = -1;
  bool watchedSpinVideo = false;
  bool watchedReviveVideo = false;
  bool giveDoubleReward = false;

  bool RewardIsAvailable() const { return rewardAvailable_; }
  void HideBanner();
  void ShowBanner();
  void ShowPrimaryInterstitial();
  void ShowSecondaryRewardedAd(int value);

  // The stand-in's controls.
  void setRewardAvailable(bool on) { rewardAvailable_ = on; }
  // A rewarded video watched to the end: the reward of the latest request is granted.
  void finishRewardedVideo();
  int interstitialsShown() const { return interstitials_; }
  bool bannerVisible() const { return bannerVisible_; }

  void onDestroy() override;

private:
  void grant(int code);
  static eng::Ref<AdsManager> instance_;
  bool rewardAvailable_ = false;
  bool bannerVisible_ = true;
  int interstitials_ = 0;
};

}  // namespace game
