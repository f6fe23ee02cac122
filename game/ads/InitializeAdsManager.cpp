/*
 * Copies the scene's ad settings into the shared AdsManager when the component awakes, then starts
 * it. The remaining methods are named operations that forward to the same manager, fetched anew on
 * each call. The two rewarded ones first check that their own network has a video ready, so the
 * manager's fallback to the other network is not reached from here.
 */
#include "game/ads/InitializeAdsManager.h"

#include "engine/core/Engine.h"

namespace game {

namespace {

// The forwarders pay with code 0, a hundred coins (AdsManager::GiveRewards).
constexpr int kCoinsReward = 0;

constexpr eng::Operation kOps[] = {
    eng::op<&InitializeAdsManager::ShowBanner>("ShowBanner"),
    eng::op<&InitializeAdsManager::ShowBannerRectangle>("ShowBannerRectangle"),
    eng::op<&InitializeAdsManager::HideBanner>("HideBanner"),
    eng::op<&InitializeAdsManager::HideBannerRectangle>("HideBannerRectangle"),
    eng::op<&InitializeAdsManager::ShowPrimaryInterstitial>("ShowPrimaryInterstitial"),
    eng::op<&InitializeAdsManager::ShowPrimaryRewarded>("ShowPrimaryRewarded"),
    eng::op<&InitializeAdsManager::ShowSecondaryInters>("ShowSecondaryInters"),
    eng::op<&InitializeAdsManager::ShowSecondaryRewarded>("ShowSecondaryRewarded"),
    eng::op<&InitializeAdsManager::HideAllAds>("HideAllAds"),
};

void say(const char* line) { eng::Engine::get().log.line(line); }

}  // namespace

std::span<const eng::Operation> InitializeAdsManager::operations() const { return kOps; }

void InitializeAdsManager::awake() {
  AdsManager& m = AdsManager::Instance();
  m.BannerPosition = myBannerPosition;
  // The switch covers the four primary units only; the secondary ids below are the same in both
  // modes. Sample units have to be set before this runs, or the ids stay empty.
  if (TestAds) {
    m.PrimaryBannerID = sample_.banner;
    m.RectBannerID = sample_.rectangle;
    m.PrimaryIntersID = sample_.interstitial;
    m.myPrimaryRewardedID = sample_.rewarded;
  } else {
    m.PrimaryBannerID = myPrimaryBannerID1;
    m.RectBannerID = myPrimaryBannerID2;
    m.PrimaryIntersID = myPrimaryIntersID;
    m.myPrimaryRewardedID = myPrimaryRewardedID;
  }
  m.SecondaryinterID = mySecondaryinterID;
  m.SecondaryRewadedID = mySecondaryRewadedID;
  m.SecondaryGameID = mySecondaryGameID;
  // Comes last, so the ids are in place before the first request reads them. On later loads it
  // returns at once, while the ids written above serve the requests still to come.
  m.InitializeAds();
}

void InitializeAdsManager::ShowBanner() {
  say("ShowBanner");
  AdsManager::Instance().ShowBanner();
}

void InitializeAdsManager::ShowBannerRectangle() {
  say("ShowBannerRectangle");
  AdsManager::Instance().ShowBannerRectangle();
}

void InitializeAdsManager::HideBanner() {
  say("HideBanner");
  AdsManager::Instance().HideBanner();
}

void InitializeAdsManager::HideBannerRectangle() {
  say("HideBannerRectangle");
  AdsManager::Instance().HidePrimaryBannerRectangle();
}

void InitializeAdsManager::ShowPrimaryInterstitial() {
  say("ShowPrimaryInterstitial");
  AdsManager::Instance().ShowPrimaryInterstitial();
}

void InitializeAdsManager::ShowPrimaryRewarded() {
  AdsManager& m = AdsManager::Instance();
  // Without this check the manager would store the reward code and could show a secondary video
  // instead.
  if (!m.RewardIsAvailable()) return;
  say("ShowPrimaryRewarded");
  m.ShowPrimaryRewarded(kCoinsReward);
}

void InitializeAdsManager::ShowSecondaryInters() {
  say("ShowSecondaryInters");
  AdsManager::Instance().ShowSecondaryIntersAd();
}

void InitializeAdsManager::ShowSecondaryRewarded() {
  AdsManager& m = AdsManager::Instance();
  // Keeps this control to the secondary network: with the flag down, the manager would show a
  // loaded primary video.
  if (!m.secondaryRewardReady) return;
  say("ShowSecondaryRewarded");
  m.ShowSecondaryRewardedAd(kCoinsReward);
}

void InitializeAdsManager::HideAllAds() {
  say("HideAllAds");
  AdsManager::Instance().HideAllAds();
}

}  // namespace game
