/*
 * Serves banners, interstitials and rewarded ads by passing each load, show and close through
 * HouseCore::request, so their effects land one latency later through the host's port. A unit
 * copies the behaviour it needs on the calling thread, the worker picks a creative, and the
 * closure that comes back changes the unit and raises its events. Loads and shows hold the unit
 * weakly, so one that the game has dropped is passed over; once a full-screen ad is on the screen
 * it is held strongly until its close has been answered. All units share one core, and so one
 * rotation through the inventory.
 */
#include "engine/ads/HousePrimaryNetwork.h"

#include <atomic>

namespace eng::ads {

namespace {

// Ids start at 1 and are unique in the process, so banners of different networks can share a
// screen without removing one another. Only uniqueness matters, hence the relaxed order.
uint64_t nextBannerId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
  HouseBanner(std::shared_ptr<HouseCore> core, std::string unitId, BannerSize size, AdPosition position)
      : core_(std::move(core)), unitId_(std::move(unitId)) {
    ad_.size = size;
    ad_.position = position;
    // Fixed at creation: a later change of the sample units does not alter this banner's test
    // mark.
    ad_.test = core_->isSample(unitId_);
  }
  ~HouseBanner() override {
    // Covers a banner let go of without destroy(); after destroy() placed_ is false and nothing is
    // removed twice.
    if (placed_)
      if (AdScreen* s = core_->screen()) s->removeBanner(id_);
  }

  void load(const AdRequest&) override {
    core_->enter("BannerView.load");
    if (destroyed_) return;
    const UnitBehaviour unit = core_->behaviour().unit(ad_.size == BannerSize::Standard ? "banner" : "rectangle");
    // The core goes in as a plain pointer because its worker is joined before the rest of it is
    // torn down, so the work cannot outlive it. The banner goes in weakly, so a pending load does
    // not keep it alive.
    core_->request([core = core_.get(), self = weak_from_this(), unit, id = unitId_](const HouseCore::Reply& reply) {
      Served served = core->serve(unit, id);
      reply([self, served] {
        if (auto b = self.lock()) b->answered(served);
      });
    });
  }
  void show() override {
    core_->enter("BannerView.show");
    setVisible(true);
  }
  void hide() override {
    core_->enter("BannerView.hide");
    setVisible(false);
  }
  void destroy() override {
    core_->enter("BannerView.destroy");
    destroyed_ = true;
    if (placed_)
      if (AdScreen* s = core_->screen()) s->removeBanner(id_);
    placed_ = false;
  }

private:
  void answered(const Served& served) {
    // A failed load changes nothing: a banner already placed keeps its earlier creative.
    if (destroyed_ || !served.creative) return;
    ad_.creative = *served.creative;
    if (AdScreen* s = core_->screen()) {
      s->placeBanner(id_, ad_);
      // Visibility is passed on after placing because hide() may have been called while the load
      // was on its way, when there was nothing on the screen to hide.
      s->setBannerVisible(id_, visible_);
      placed_ = true;
    }
  }
  void setVisible(bool on) {
    // Remembered even when nothing is placed yet; answered() applies it once the ad arrives.
    visible_ = on;
    if (placed_)
      if (AdScreen* s = core_->screen()) s->setBannerVisible(id_, on);
  }

  std::shared_ptr<HouseCore> core_;
  std::string unitId_;
  uint64_t id_ = nextBannerId();
  BannerAd ad_;
  bool visible_ = true;  // a new view shows as soon as it has an ad, unless hidden first
  bool placed_ = false;
  bool destroyed_ = false;
};

// Interstitials and rewarded ads load and show alike; a rewarded ad also pays for a video seen
// to the end and tells its subscribers each step.
template <class Interface> class HouseFullScreen : public Interface,
                                                  public std::enable_shared_from_this<HouseFullScreen<Interface>> {
  // Chosen at compile time, because InterstitialAd has none of the events: code that raises them
  // must sit behind if constexpr or it would not compile for interstitials.
  static constexpr bool kRewarded = std::is_same_v<Interface, RewardedAd>;

public:
  HouseFullScreen(std::shared_ptr<HouseCore> core, std::string unitId)
      : core_(std::move(core)), unitId_(std::move(unitId)) {}

  void load(const AdRequest&) override {
    core_->enter(kRewarded ? "RewardedAd.load" : "InterstitialAd.load");
    // While a show is under way, from the call until its close or failure is answered, a load is
    // ignored without an answer.
    if (destroyed_ || showing_) return;
    const UnitBehaviour unit = core_->behaviour().unit(kind());
    core_->request([core = core_.get(), self = this->weak_from_this(), unit, id = unitId_](const HouseCore::Reply& reply) {
      Served served = core->serve(unit, id);
      reply([self, served] {
        if (auto u = self.lock()) u->answeredLoad(served);
      });
    });
  }
  bool isLoaded() const override {
    core_->enter(kRewarded ? "RewardedAd.isLoaded" : "InterstitialAd.isLoaded");
    return loaded_.has_value() && !destroyed_;
  }
  void show() override {
    core_->enter(kRewarded ? "RewardedAd.show" : "InterstitialAd.show");
    if (destroyed_) return;
    // Also the path of a second show() in a row, since the first one has already taken the
    // creative.
    if (!loaded_) {
      failLater("the ad is not loaded yet");
      return;
    }
    FullScreenAd ad;
    ad.creative = *loaded_;
    ad.video = kRewarded;
    ad.seconds = kRewarded ? core_->behaviour().videoSeconds : core_->behaviour().interstitialSeconds;
    ad.test = core_->isSample(unitId_);
    // Used up now, not when the screen opens, so isLoaded() is false straight after show() and one
    // load cannot be shown twice. A show that fails later does not give the creative back.
    loaded_.reset();
    showing_ = true;
    const std::optional<AdError> failure = core_->behaviour().unit(kind()).showFailure;
    // The screen is first asked when this answer lands: with a latency of 0.4, a show called at
    // 5.0 reaches open() on the first frame at or after 5.4.
    core_->request([self = this->weak_from_this(), ad, failure](const HouseCore::Reply& reply) {
      reply([self, ad, failure] {
        if (auto u = self.lock()) u->open(ad, failure);
      });
    });
  }
  void destroy() override {
    core_->enter(kRewarded ? "RewardedAd.destroy" : "InterstitialAd.destroy");
    destroyed_ = true;
    loaded_.reset();
  }

private:
  const char* kind() const { return kRewarded ? "rewarded" : "interstitial"; }

  void answeredLoad(const Served& served) {
    // A failed load raises no event and leaves an earlier creative in place; the caller sees it
    // only in isLoaded().
    if (destroyed_ || !served.creative) return;
    loaded_ = served.creative;
    if constexpr (kRewarded) this->loaded.raise();
  }

  // Sends the refusal through the port like other answers, so failedToShow is not raised inside
  // the show() call itself. For an interstitial it does nothing, having no event to raise.
  void failLater(std::string why) {
    if constexpr (kRewarded) {
      core_->request([self = this->weak_from_this(), why](const HouseCore::Reply& reply) {
        reply([self, why] {
          if (auto u = self.lock()) u->failedToShow.raise(why);
        });
      });
    }
  }

  // Runs on the main thread when the show's answer lands. The unit may have been destroyed or the
  // screen may have gone since show() was called, so both are looked at here.
  void open(const FullScreenAd& ad, std::optional<AdError> failure) {
    if (destroyed_) {
      showing_ = false;
      return;
    }
    AdScreen* screen = core_->screen();
    std::string why;
    if (failure) why = std::string(nameOf(*failure)) + ": the unit is set to fail its shows";
    else if (!screen) why = "there is no screen to show the ad on";
    // Held while on screen: an ad the game has let go of (destroyed, or replaced by the next
    // request) still plays out, and what the viewer earned from it is still reported.
    auto self = this->shared_from_this();
    if (why.empty() && !screen->present(ad, [self](bool watched) { self->closedByViewer(watched); }, [] {}))
      why = "another ad is on the screen";
    if (!why.empty()) {
      // Cleared before the event, so that a subscriber can ask for a new load from inside
      // failedToShow; while it is set, load() returns at once.
      showing_ = false;
      if constexpr (kRewarded) this->failedToShow.raise(why);
      return;
    }
    if constexpr (kRewarded) this->opening.raise();
  }

  void closedByViewer(bool watched) {
    // The reward is read when the viewer closes the ad, not when it was shown, so a behaviour
    // changed during the video decides what is paid.
    const Reward reward{core_->behaviour().rewardAmount, core_->behaviour().rewardType};
    // A new request, and so a new order: reusing the show's order would make MainThreadAnswers
    // drop the close as a duplicate. enter() is not called, so a network set to raise still
    // reports the close.
    core_->request([self = this->shared_from_this(), watched, reward](const HouseCore::Reply& reply) {
      reply([self, watched, reward] {
        (void)watched;  // an interstitial's close reports no reward
        (void)reward;
        auto u = self;
        // Cleared first so that a subscriber may load the next ad from these events. The reward
        // comes before closed, so a game that acts on closed already knows whether the video paid.
        u->showing_ = false;
        if constexpr (kRewarded) {
          if (watched) u->userEarnedReward.raise(reward);
          u->closed.raise();
        }
      });
    });
  }

  std::shared_ptr<HouseCore> core_;
  std::string unitId_;
  std::optional<Creative> loaded_;
  bool showing_ = false;
  bool destroyed_ = false;
};

}  // namespace

HousePrimaryNetwork::HousePrimaryNetwork(HouseSetup setup) : core_(std::make_shared<HouseCore>(std::move(setup))) {}

void HousePrimaryNetwork::initialize(std::function<void()> done) {
  core_->enter("initialize");
  core_->request([done = std::move(done)](const HouseCore::Reply& reply) {
    // Initialization cannot fail here and units do not wait for it; it only calls back one latency
    // later.
    reply([done] {
      if (done) done();
    });
  });
}

std::shared_ptr<BannerView> HousePrimaryNetwork::createBannerView(const std::string& unitId, BannerSize size,
                                                                  AdPosition position) {
  core_->enter("createBannerView");
  return std::make_shared<HouseBanner>(core_, unitId, size, position);
}

std::shared_ptr<InterstitialAd> HousePrimaryNetwork::createInterstitial(const std::string& unitId) {
  core_->enter("createInterstitial");
  return std::make_shared<HouseFullScreen<InterstitialAd>>(core_, unitId);
}

std::shared_ptr<RewardedAd> HousePrimaryNetwork::createRewarded(const std::string& unitId) {
  core_->enter("createRewarded");
  return std::make_shared<HouseFullScreen<RewardedAd>>(core_, unitId);
}

}  // namespace eng::ads
