/*
 * Runs placements by id: a load puts a creative into loaded_, a show takes it out and puts it on
 * the screen, and the outcome goes to the listener given with the call. Each public call copies
 * the placement's behaviour on the main thread and posts a request; its answer comes back through
 * the port and does nothing for loads and shows if the network has gone. Whether initialization
 * succeeded is known only on the worker, while loaded_ is touched only on the main thread, so
 * neither needs a lock.
 */
#include "engine/ads/HouseSecondaryNetwork.h"

namespace eng::ads {

HouseSecondaryNetwork::HouseSecondaryNetwork(HouseSetup setup)
    : core_(std::make_shared<HouseCore>(std::move(setup))) {}

void HouseSecondaryNetwork::initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  core_->enter("initialize");
  testMode_ = testMode;
  // A missing game id wins over a configured failure and is reported as InvalidRequest.
  const std::optional<AdError> failure = gameId.empty() ? std::optional(AdError::InvalidRequest)
                                                        : core_->behaviour().initFailure;
  core_->request([state = worker_, failure, listener](const HouseCore::Reply& reply) {
    // Set when the work runs, not when the listener is told, and also when there is no listener.
    // The closure shares the state, so it does not need the network to be alive.
    state->initialized = !failure;
    if (!listener) return;
    if (failure)
      reply([listener, failure] {
        listener->onInitializationFailed(*failure, *failure == AdError::InvalidRequest
                                                        ? "no game id was given"
                                                        : "the network is set to fail its initialization");
      });
    else
      reply([listener] { listener->onInitializationComplete(); });
  });
}

void HouseSecondaryNetwork::load(const std::string& placement, LoadListener* listener) {
  core_->enter("load");
  const UnitBehaviour unit = core_->behaviour().unit(placement);
  core_->request([core = core_.get(), state = worker_, self = weak_from_this(), unit, placement,
                  listener](const HouseCore::Reply& reply) {
    Served served;
    // Asked on the worker when the load is worked out, not when load() is called, so a load made
    // right after initialize() need not wait for the listener.
    if (state->initialized) served = core->serve(unit, placement);
    else served = {std::nullopt, AdError::NotInitialized, "the network has not initialized"};
    reply([self, served, placement, listener] {
      auto network = self.lock();
      if (!network) return;
      if (served.creative) {
        // Stored before the listener is told, so it may call show() from onAdLoaded. A second load
        // of the same placement replaces the creative; the two do not add up.
        network->loaded_[placement] = *served.creative;
        if (listener) listener->onAdLoaded(placement);
      } else if (listener) {
        listener->onFailedToLoad(placement, served.error, served.message);
      }
    });
  });
}

void HouseSecondaryNetwork::show(const std::string& placement, ShowListener* listener) {
  core_->enter("show");
  const auto it = loaded_.find(placement);
  const UnitBehaviour& unit = core_->behaviour().unit(placement);
  std::optional<AdError> failure = unit.showFailure;
  FullScreenAd ad;
  if (it == loaded_.end()) {
    // Comes before a configured showFailure: a placement that is not loaded answers NotReady
    // whatever it is set to.
    failure = AdError::NotReady;
  } else {
    ad.creative = it->second;
    ad.video = unit.video;
    ad.seconds = unit.video ? core_->behaviour().videoSeconds : core_->behaviour().interstitialSeconds;
    ad.test = testMode_ || core_->isSample(placement);
    // Taken at the call, so a second show before the answer gets NotReady. A show set to fail uses
    // up the load as well.
    loaded_.erase(it);
  }
  core_->request([self = weak_from_this(), placement, ad, failure, listener](const HouseCore::Reply& reply) {
    reply([self, placement, ad, failure, listener] {
      auto network = self.lock();
      // open() calls the listener without checking it, so a show without one ends here.
      if (!network || !listener) return;
      if (failure) {
        listener->onShowFailure(placement, *failure,
                                *failure == AdError::NotReady ? "the placement is not loaded"
                                                              : "the placement is set to fail its shows");
        return;
      }
      network->open(placement, ad, listener);
    });
  });
}

// Part of a show's answer, already on the main thread, so failures and the start go straight to
// the listener without another request.
void HouseSecondaryNetwork::open(const std::string& placement, const FullScreenAd& ad, ShowListener* listener) {
  AdScreen* screen = core_->screen();
  if (!screen) {
    listener->onShowFailure(placement, AdError::InternalError, "there is no screen to show the ad on");
    return;
  }
  auto self = weak_from_this();
  // Gives each click and the close a request of its own, with its own order; under the show's
  // order MainThreadAnswers would drop them as duplicates. Held weakly: if the network goes while
  // the ad is up, they are not reported.
  auto answer = [self](std::function<void()> fn) {
    if (auto network = self.lock())
      network->core_->request([fn = std::move(fn)](const HouseCore::Reply& reply) { reply(fn); });
  };
  const bool shown = screen->present(
      ad,
      [answer, placement, listener](bool watched) {
        answer([placement, listener, watched] {
          listener->onShowComplete(placement, watched ? ShowCompletion::Completed : ShowCompletion::Skipped);
        });
      },
      [answer, placement, listener] { answer([placement, listener] { listener->onShowClick(placement); }); });
  if (!shown) {
    listener->onShowFailure(placement, AdError::AlreadyShowing, "another ad is on the screen");
    return;
  }
  // Comes before any click or completion, since those still have to pass through the port even if
  // the viewer acts at once.
  listener->onShowStart(placement);
}

}  // namespace eng::ads
