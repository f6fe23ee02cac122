#pragma once
// The primary ad network as the game sees it: banner views, interstitials and rewarded ads, each
// created from a unit id, loaded with a request and then shown. Answers (loaded, opening, failed
// to show, reward earned, closed) are raised through the events of the unit, on the thread and at
// the moment the host's AnswerPort decides. Any call may raise AdNetworkError.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/AdTypes.h"

namespace eng::ads {

class BannerView {
public:
  virtual ~BannerView() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
};

class InterstitialAd {
public:
  virtual ~InterstitialAd() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;
};

class RewardedAd {
public:
  virtual ~RewardedAd() = default;
  virtual void load(const AdRequest& request) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;

  Event<> loaded;
  Event<> opening;
  Event<std::string> failedToShow;  // the reason, as text
  Event<Reward> userEarnedReward;
  Event<> closed;
};

class PrimaryNetwork {
public:
  virtual ~PrimaryNetwork() = default;
  virtual void initialize(std::function<void()> done) = 0;
  virtual std::shared_ptr<BannerView> createBannerView(const std::string& unitId, BannerSize size,
                                                       AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
  // Main thread, once a frame: returns when every answer due by `now` has been handed over.
  virtual void settle(double now) = 0;
};

}  // namespace eng::ads
