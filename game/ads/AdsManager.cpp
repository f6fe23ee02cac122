#include "game/ads/AdsManager.h"

#include <string>

#include "engine/core/Engine.h"

namespace game {

eng::Ref<AdsManager> AdsManager::instance_;

AdsManager& AdsManager::Instance() {
  if (AdsManager* a = instance_.get()) return *a;
  eng::Object& o = eng::Engine::get().world.create("AdsManager");
  o.keepAcrossLoads = true;
  AdsManager& a = o.add<AdsManager>();
  instance_ = eng::Ref<AdsManager>(a);
  return a;
}

bool AdsManager::exists() { return instance_.isValid(); }

void AdsManager::onDestroy() {
  if (instance_.get() == this) instance_ = {};
}

void AdsManager::HideBanner() {
  bannerVisible_ = false;
  eng::Engine::get().log.line("Hide banner");
}

void AdsManager::ShowBanner() { bannerVisible_ = true; }

void AdsManager::ShowPrimaryInterstitial() {
  ++interstitials_;
  eng::Engine::get().log.line("Show interstitial");
}

void AdsManager::ShowSecondaryRewardedAd(int value) {
  rewardType = value;
  eng::Engine::get().log.line("Show rewarded video for reward type " + std::to_string(value));
}

void AdsManager::finishRewardedVideo() { grant(rewardType); }

void AdsManager::grant(int code) {
  auto& settings = eng::Engine::get().settings;
  switch (code) {
    case 0: settings.addIntSaturating("coins", 100); break;
    case 1: watchedSpinVideo = true; break;
    case 2: watchedReviveVideo = true; break;
    case 3: giveDoubleReward = true; break;
    default: break;
  }
}

}  // namespace game
