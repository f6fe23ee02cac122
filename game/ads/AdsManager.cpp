/*
 * Drives two ad networks from one component: timed routines create and load the units, the show
 * calls pick a loaded ad or turn to the other network, and answers come back as listener calls
 * once update() releases them. A rewarded show first stores its code in rewardType, and
 * GiveRewards reads it when a network reports the video earned or completed. Loading, showing and
 * settling run inside guarded(), so a throw ends that step and not the frame. Networks have to be
 * handed over through useNetworks before InitializeAds, which initializes the primary one at once.
 */
#include "game/ads/AdsManager.h"

#include <charconv>
#include <exception>

#include "engine/core/Engine.h"

namespace game {

namespace {

using eng::ads::AdError;
using eng::ads::AdRequest;

void say(const std::string& line) { eng::Engine::get().log.line(line); }

// The shortest decimal text that reads back as the same number: 10 is "10", 2.5 is "2.5".
std::string decimal(double v) {
  // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 leaves room.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

}  // namespace

eng::Ref<AdsManager> AdsManager::instance;
bool AdsManager::isInitialized = false;

// Finds the manager through the static Ref and builds one only when that Ref is empty, so a call
// after the manager's destruction makes a new one with empty ids and no networks.
AdsManager& AdsManager::Instance() {
  if (AdsManager* a = instance.get()) return *a;
  eng::Object& o = eng::Engine::get().world.create("AdsManager");
  o.keepAcrossLoads = true;
  AdsManager& a = o.add<AdsManager>();
  instance = eng::Ref<AdsManager>(a);
  return a;
}

// Asks without creating, unlike Instance().
bool AdsManager::exists() { return instance.isValid(); }

// Returns true when `body` ran to its end and false when it threw. Nothing is rolled back:
// whatever the body changed before the throw stays changed.
template <class F> bool AdsManager::guarded(const char* what, F&& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    say(std::string("Exception in AdsManager.") + what + ": " + e.what());
  } catch (...) {
    say(std::string("Exception in AdsManager.") + what + ": an unknown failure");
  }
  return false;
}

// Either pointer may be null; the code that uses a network checks for it first.
void AdsManager::useNetworks(std::shared_ptr<eng::ads::PrimaryNetwork> primary,
                             std::shared_ptr<eng::ads::SecondaryNetwork> secondary) {
  primary_ = std::move(primary);
  secondary_ = std::move(secondary);
}

void AdsManager::update() {
  const double now = eng::Engine::get().time.unscaledTime;
  // Each network has its own guard, so a throw while settling the primary keeps neither the
  // secondary from settling nor the answers from being released. All three calls work with the
  // same `now`.
  if (primary_) guarded("update", [&] { primary_->settle(now); });
  if (secondary_) guarded("update", [&] { secondary_->settle(now); });
  answers_->release(now);
}

void AdsManager::onDestroy() {
  // The units and networks go before the port they answer through, joining their threads.
  bannerView1.reset();
  rectBannerView.reset();
  interstitial.reset();
  rewardedAd.reset();
  primary_.reset();
  secondary_.reset();
  answers_->clear();
  // Only the registered manager clears the shared state; destroying another one leaves the Ref and
  // the flag alone. Clearing the flag lets a manager created later initialize again.
  if (instance.get() == this) {
    instance = {};
    isInitialized = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Start and schedule

void AdsManager::InitializeAds() {
  if (isInitialized) return;
  // Set before any work, so a repeated call returns at once even if the primary network's
  // initialization throws.
  isInitialized = true;
  if (!primary_) say("AdsManager: no primary ad network in this build");
  else guarded("InitializeAds", [&] { primary_->initialize([] {}); });
  // The delays all count from this call, which spreads the work out: units of the primary network
  // at 1, 2, 4 and 6 s, then the secondary network's initialization at 8 s, ahead of its two loads
  // at 10 and 12 s.
  startRoutine(RequestBanner(1));
  startRoutine(RequestRectBanner(2));
  startRoutine(RequestInterstitial(4));
  startRoutine(RequestRewardBasedVideo(6));
  startRoutine(InitializeSecondaryAds(8));
  startRoutine(LoadSecondaryIntersAd(10));
  startRoutine(LoadSecondaryRewardedAd(12));
}

// The network, the unit id and BannerPosition are read after the wait, so values written during
// the delay still count. A later change of position has no effect on a view already created.
eng::Routine AdsManager::RequestBanner(float delay) {
  co_await eng::seconds(delay);
  say("RequestBanner");
  if (!primary_) co_return;
  guarded("RequestBanner", [&] {
    bannerView1 = primary_->createBannerView(
        PrimaryBannerID, eng::ads::BannerSize::Standard,
        BannerPosition == BannerPos::Bottom ? eng::ads::AdPosition::Bottom : eng::ads::AdPosition::Top);
    bannerView1->load(AdRequest{});
    // Loading leaves the banner hidden; it takes a ShowBanner call to bring it up.
    bannerView1->hide();
  });
}

eng::Routine AdsManager::RequestRectBanner(float delay) {
  co_await eng::seconds(delay);
  say("RequestRectBanner");
  if (!primary_) co_return;
  guarded("RequestRectBanner", [&] {
    rectBannerView = primary_->createBannerView(RectBannerID, eng::ads::BannerSize::MediumRectangle,
                                                eng::ads::AdPosition::TopLeft);
    rectBannerView->load(AdRequest{});
    rectBannerView->hide();
  });
}

eng::Routine AdsManager::RequestInterstitial(float delay) {
  co_await eng::seconds(delay);
  say("RequestInterstitial");
  if (!primary_) co_return;
  guarded("RequestInterstitial", [&] {
    // An interstitial is replaced by each request, so the previous one is destroyed before its
    // pointer is overwritten.
    if (interstitial) interstitial->destroy();
    interstitial = primary_->createInterstitial(PrimaryIntersID);
    interstitial->load(AdRequest{});
  });
}

eng::Routine AdsManager::RequestRewardBasedVideo(float delay) {
  co_await eng::seconds(delay);
  say("RequestRewardBasedVideo");
  if (!primary_) co_return;
  guarded("RequestRewardBasedVideo", [&] {
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd = primary_->createRewarded(myPrimaryRewardedID);
    // The answers land on the main thread while this manager releases them, so it is there to
    // take them; a Ref all the same, as the ad may outlive a manager torn down with its engine.
    const eng::Ref<AdsManager> self(this);
    // The listeners are subscribed before load(), so that no answer to the load can come ahead of
    // them. A new ad object is made for each request, which is why they are attached again here.
    rewardedAd->loaded.subscribe([self] {
      if (self) self->HandleRewardedAdLoaded();
    });
    rewardedAd->opening.subscribe([self] {
      if (self) self->HandleRewardedAdOpening();
    });
    rewardedAd->failedToShow.subscribe([self](const std::string& m) {
      if (self) self->HandleRewardedAdFailedToShow(m);
    });
    rewardedAd->userEarnedReward.subscribe([self](const eng::ads::Reward& r) {
      if (self) self->HandleUserEarnedReward(r);
    });
    rewardedAd->closed.subscribe([self] {
      if (self) self->HandleRewardedAdClosed();
    });
    rewardedAd->load(AdRequest{});
  });
}

eng::Routine AdsManager::InitializeSecondaryAds(float delay) {
  co_await eng::seconds(delay);
  say("InitializeSecondaryAds");
  if (!secondary_) co_return;
  // This manager is passed as the listener; the private overrides in the header forward the
  // network's answers to the On... methods below.
  guarded("InitializeSecondaryAds", [&] { secondary_->initialize(SecondaryGameID, false, this); });
}

eng::Routine AdsManager::LoadSecondaryIntersAd(float delay) {
  co_await eng::seconds(delay);
  say("LoadSecondaryIntersAd");
  say("Loading Ad: " + SecondaryinterID);
  if (!secondary_) co_return;
  guarded("LoadSecondaryIntersAd", [&] { secondary_->load(SecondaryinterID, this); });
}

eng::Routine AdsManager::LoadSecondaryRewardedAd(float delay) {
  co_await eng::seconds(delay);
  say("LoadSecondaryRewardedAd");
  say("Loading Ad: " + SecondaryRewadedID);
  if (!secondary_) co_return;
  guarded("LoadSecondaryRewardedAd", [&] { secondary_->load(SecondaryRewadedID, this); });
}

// ---------------------------------------------------------------------------------------------
// Banners

void AdsManager::ShowBanner() {
  // Without a view this only starts a request, due in a second, and that request ends with the
  // banner hidden.
  if (bannerView1) guarded("ShowBanner", [&] { bannerView1->show(); });
  else startRoutine(RequestBanner(1));
}

void AdsManager::ShowBannerRectangle() {
  if (rectBannerView) guarded("ShowBannerRectangle", [&] { rectBannerView->show(); });
  else startRoutine(RequestRectBanner(1));
}

void AdsManager::HideBanner() {
  if (bannerView1) guarded("HideBanner", [&] { bannerView1->hide(); });
}

void AdsManager::HidePrimaryBannerRectangle() {
  if (rectBannerView) guarded("HidePrimaryBannerRectangle", [&] { rectBannerView->hide(); });
}

void AdsManager::HideAllAds() {
  HideBanner();
  HidePrimaryBannerRectangle();
}

void AdsManager::DestroyPrimaryBannerTop() {
  if (!bannerView1) return;
  guarded("DestroyPrimaryBannerTop", [&] { bannerView1->destroy(); });
  // The pointer is dropped even if destroy() threw, since guarded() swallows the exception. The
  // next ShowBanner then finds no view and requests a fresh one.
  bannerView1.reset();
}

void AdsManager::DestroyPrimaryRectangle() {
  if (!rectBannerView) return;
  guarded("DestroyPrimaryRectangle", [&] { rectBannerView->destroy(); });
  rectBannerView.reset();
}

void AdsManager::DestroyInterstitial() {
  if (!interstitial) return;
  guarded("DestroyInterstitial", [&] { interstitial->destroy(); });
  interstitial.reset();
}

void AdsManager::HideInterstitial() { say("Hide interstitial"); }

// ---------------------------------------------------------------------------------------------
// Interstitials and videos

bool AdsManager::interstitialLoaded() { return interstitial && interstitial->isLoaded(); }

// Has no guard of its own: each caller runs it inside guarded(), which catches what show() throws.
// Without a secondary network it does nothing.
void AdsManager::showSecondary(const std::string& placement) {
  if (secondary_) secondary_->show(placement, this);
}

void AdsManager::ShowPrimaryInterstitial() {
  guarded("ShowPrimaryInterstitial", [&] {
    if (interstitialLoaded()) {
      interstitial->show();
    } else {
      say("Showing Ad: " + SecondaryinterID);
      showSecondary(SecondaryinterID);
    }
    // Runs on both paths: a shown interstitial needs a successor, and one that was not loaded gets
    // another try. Either way the new request replaces the current object after 5 s.
    startRoutine(RequestInterstitial(5));
  });
}

void AdsManager::ShowSecondaryIntersAd() {
  guarded("ShowSecondaryIntersAd", [&] {
    say("Showing Ad: " + SecondaryinterID);
    showSecondary(SecondaryinterID);
  });
}

void AdsManager::ShowSecondaryRewardedAd(int value) {
  // Stored before the show because the reward is paid later, from a listener. There is one slot,
  // so a second request made before the first is paid replaces its code.
  rewardType = value;
  guarded("ShowSecondaryRewardedAd", [&] {
    if (secondaryRewardReady) {
      // Lowered before the show, so one loaded video is not requested twice. OnSecondaryAdLoaded
      // raises it again when the next load arrives.
      secondaryRewardReady = false;
      showSecondary(SecondaryRewadedID);
    } else if (rewardedAd && rewardedAd->isLoaded()) {
      rewardedAd->show();
      startRoutine(RequestRewardBasedVideo(10));
    }
  });
}

// Prefers the primary video and falls back to the secondary. A shown primary ad is replaced after
// 10 s; when it was not loaded, the next request follows after 5 s whether or not the secondary
// stepped in.
void AdsManager::ShowPrimaryRewarded(int value) {
  rewardType = value;
  guarded("ShowPrimaryRewarded", [&] {
    if (rewardedAd && rewardedAd->isLoaded()) {
      rewardedAd->show();
      startRoutine(RequestRewardBasedVideo(10));
      return;
    }
    if (secondaryRewardReady) {
      secondaryRewardReady = false;
      showSecondary(SecondaryRewadedID);
    }
    startRoutine(RequestRewardBasedVideo(5));
  });
}

// Looks at the primary video only; a ready secondary one does not count here. If isLoaded()
// throws, `available` keeps its false.
bool AdsManager::RewardIsAvailable() {
  bool available = false;
  guarded("RewardIsAvailable", [&] { available = rewardedAd && rewardedAd->isLoaded(); });
  return available;
}

// Pays by the code of the last rewarded request. Codes 1 to 3 raise flags that nothing in this
// class lowers again, so their reader has to do it. The initial -1 and unlisted codes pay nothing.
void AdsManager::GiveRewards() {
  switch (rewardType) {
    case 0: eng::Engine::get().settings.addIntSaturating("coins", 100); break;
    case 1: watchedSpinVideo = true; break;
    case 2: watchedReviveVideo = true; break;
    case 3: giveDoubleReward = true; break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Listeners. Each runs on the main thread, released by update(); the ones that reach back into
// the game or the networks are guarded like any other call.

void AdsManager::HandleRewardedAdLoaded() { say("HandleRewardedAdLoaded event received"); }

void AdsManager::HandleRewardedAdOpening() { say("HandleRewardedAdOpening event received"); }

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
  say("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdsManager::HandleUserEarnedReward(const eng::ads::Reward& reward) {
  guarded("HandleUserEarnedReward", [&] {
    // The network's amount and type are only logged. With rewardType 0, a reward of 10 still pays
    // the 100 coins of GiveRewards.
    say("HandleRewardedAdRewarded event received for " + decimal(reward.amount) + " " + reward.type);
    GiveRewards();
  });
}

void AdsManager::HandleRewardedAdClosed() { say("HandleRewardedAdClosed event received"); }

void AdsManager::OnInitializationComplete() { say("Secondary ads initialization complete."); }

void AdsManager::OnInitializationFailed(AdError error, const std::string& message) {
  say("Secondary ads initialization failed: " + std::string(eng::ads::nameOf(error)) + " - " + message);
}

void AdsManager::OnSecondaryAdLoaded(const std::string& placement) {
  guarded("OnSecondaryAdLoaded", [&] {
    say("Ad Loaded: " + placement);
    // Only the rewarded placement has a ready flag; a loaded interstitial is just logged.
    if (placement == SecondaryRewadedID) secondaryRewardReady = true;
  });
}

void AdsManager::OnSecondaryFailedToLoad(const std::string& placement, AdError error, const std::string& message) {
  say("Error loading Ad Unit " + placement + ": " + std::string(eng::ads::nameOf(error)) + " - " + message);
}

void AdsManager::OnSecondaryShowFailure(const std::string& placement, AdError error, const std::string& message) {
  say("Error showing Ad Unit " + placement + ": " + std::string(eng::ads::nameOf(error)) + " - " + message);
  guarded("OnSecondaryShowFailure", [&] {
    // Asks for the primary interstitial directly instead of calling ShowPrimaryInterstitial, whose
    // fallback would turn back to the secondary network that has just failed.
    if (interstitialLoaded()) {
      interstitial->show();
      startRoutine(RequestInterstitial(5));
    }
  });
}

void AdsManager::OnSecondaryShowStart(const std::string&) {}

void AdsManager::OnSecondaryShowClick(const std::string&) {}

void AdsManager::OnSecondaryShowComplete(const std::string& placement, eng::ads::ShowCompletion state) {
  // Pays only for the rewarded placement watched to completion; interstitials and videos ended any
  // other way stop here.
  if (placement != SecondaryRewadedID || state != eng::ads::ShowCompletion::Completed) return;
  guarded("OnSecondaryShowComplete", [&] {
    say("Secondary rewarded ad completed");
    GiveRewards();
    // Loads the next video after 2 s, and its loaded answer makes the secondary reward ready
    // again.
    startRoutine(LoadSecondaryRewardedAd(2));
  });
}

}  // namespace game
