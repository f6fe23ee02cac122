#pragma once
// The one owner of advertising, over two ad networks (engine/ads): it loads every unit on a fixed
// schedule after start, shows interstitials and rewarded videos with a fallback from one network
// to the other, reloads what was shown, and turns a video watched to the end into the reward of
// the code it was asked for with. The game polls the three reward flags every frame.
//
// Threads: the networks work on threads of their own and hand their answers to this manager's
// MainThreadAnswers; update() releases them on the main thread, at the first frame at or after
// the moment each is due, so listeners, the reward flags and the "coins" write all happen there
// and a replay is exact. Every call into a network is guarded: whatever it raises is logged and
// ends that operation, and the game goes on.
//
// Without networks (a scene built without them, unit tests of other parts) nothing ever loads:
// every show request does nothing and RewardIsAvailable stays false.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/AnswerPort.h"
#include "engine/ads/PrimaryNetwork.h"
#include "engine/ads/SecondaryNetwork.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace game {

enum class BannerPos { Top = 0, Bottom = 1 };

class AdsManager : public eng::ComponentOf<AdsManager>,
                   public eng::ads::InitializationListener,
                   public eng::ads::LoadListener,
                   public eng::ads::ShowListener {
public:
  // The one ad manager, created on first use on an object of its own that survives loads.
  static AdsManager& Instance();
  static bool exists();

  static eng::Ref<AdsManager> instance;
  // Initialization runs once for the life of the manager, which is the life of the process.
  static bool isInitialized;

  BannerPos BannerPosition = BannerPos::Bottom;
  std::string PrimaryBannerID;
  std::string RectBannerID;
  std::string PrimaryIntersID;
  std::string myPrimaryRewardedID;
  std::string SecondaryGameID;
  std::string SecondaryinterID;
  std::string SecondaryRewadedID;
  bool secondaryRewardReady = false;
  std::shared_ptr<eng::ads::BannerView> bannerView1;
  std::shared_ptr<eng::ads::BannerView> rectBannerView;
  std::shared_ptr<eng::ads::InterstitialAd> interstitial;
  std::shared_ptr<eng::ads::RewardedAd> rewardedAd;
  int32_t rewardType = -1;
  bool watchedSpinVideo = false;
  bool watchedReviveVideo = false;
  bool giveDoubleReward = false;

  // The networks this manager drives, and the port their answers come back through: the scene
  // builder makes the networks with answerPort() and hands them over once.
  void useNetworks(std::shared_ptr<eng::ads::PrimaryNetwork> primary,
                   std::shared_ptr<eng::ads::SecondaryNetwork> secondary);
  bool hasNetworks() const { return primary_ || secondary_; }
  eng::ads::PrimaryNetwork* primaryNetwork() const { return primary_.get(); }
  eng::ads::SecondaryNetwork* secondaryNetwork() const { return secondary_.get(); }
  const std::shared_ptr<eng::ads::MainThreadAnswers>& answerPort() const { return answers_; }

  void update() override;
  void onDestroy() override;

  void InitializeAds();
  eng::Routine RequestBanner(float delay);
  eng::Routine RequestRectBanner(float delay);
  eng::Routine RequestInterstitial(float delay);
  eng::Routine RequestRewardBasedVideo(float delay);
  eng::Routine InitializeSecondaryAds(float delay);
  eng::Routine LoadSecondaryIntersAd(float delay);
  eng::Routine LoadSecondaryRewardedAd(float delay);

  void ShowBanner();
  void ShowBannerRectangle();
  void HideBanner();
  void HidePrimaryBannerRectangle();
  void HideAllAds();
  void ShowPrimaryInterstitial();
  void ShowSecondaryIntersAd();
  void ShowSecondaryRewardedAd(int value);
  void ShowPrimaryRewarded(int value);
  bool RewardIsAvailable();
  void GiveRewards();
  void DestroyPrimaryBannerTop();
  void DestroyPrimaryRectangle();
  void DestroyInterstitial();
  void HideInterstitial();

  // Listeners of the primary network's rewarded ad.
  void HandleRewardedAdLoaded();
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const eng::ads::Reward& reward);
  void HandleRewardedAdClosed();
  // Listeners of the secondary network.
  void OnInitializationComplete();
  void OnInitializationFailed(eng::ads::AdError error, const std::string& message);
  void OnSecondaryAdLoaded(const std::string& placement);
  void OnSecondaryFailedToLoad(const std::string& placement, eng::ads::AdError error, const std::string& message);
  void OnSecondaryShowFailure(const std::string& placement, eng::ads::AdError error, const std::string& message);
  void OnSecondaryShowStart(const std::string& placement);
  void OnSecondaryShowClick(const std::string& placement);
  void OnSecondaryShowComplete(const std::string& placement, eng::ads::ShowCompletion state);

private:
  // The secondary network's listener interfaces, answered by the operations above.
  void onInitializationComplete() override { OnInitializationComplete(); }
  void onInitializationFailed(eng::ads::AdError e, const std::string& m) override { OnInitializationFailed(e, m); }
  void onAdLoaded(const std::string& p) override { OnSecondaryAdLoaded(p); }
  void onFailedToLoad(const std::string& p, eng::ads::AdError e, const std::string& m) override {
    OnSecondaryFailedToLoad(p, e, m);
  }
  void onShowFailure(const std::string& p, eng::ads::AdError e, const std::string& m) override {
    OnSecondaryShowFailure(p, e, m);
  }
  void onShowStart(const std::string& p) override { OnSecondaryShowStart(p); }
  void onShowClick(const std::string& p) override { OnSecondaryShowClick(p); }
  void onShowComplete(const std::string& p, eng::ads::ShowCompletion s) override { OnSecondaryShowComplete(p, s); }

  // Runs `body`; whatever a network raises inside it is logged with `what` and ends it.
  template <class F> bool guarded(const char* what, F&& body);
  void showSecondary(const std::string& placement);
  bool interstitialLoaded();

  std::shared_ptr<eng::ads::MainThreadAnswers> answers_ = std::make_shared<eng::ads::MainThreadAnswers>();
  std::shared_ptr<eng::ads::PrimaryNetwork> primary_;
  std::shared_ptr<eng::ads::SecondaryNetwork> secondary_;
};

}  // namespace game
