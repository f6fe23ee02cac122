#pragma once
// Where a network shows its ads: full-screen ads with a countdown and a close control, and
// banners at their place. The networks only call this; AdPresenter draws it with the engine's
// widgets. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/ads/AdTypes.h"

namespace eng::ads {

struct FullScreenAd {
  Creative creative;
  bool video = false;  // a rewarded video: the viewer waits it out for a reward
  double seconds = 5;  // the countdown, in unscaled seconds
  bool test = false;   // served from a sample unit
};

struct BannerAd {
  Creative creative;
  BannerSize size = BannerSize::Standard;
  AdPosition position = AdPosition::Bottom;
  bool test = false;
};

class AdScreen {
public:
  virtual ~AdScreen() = default;

  // Puts a full-screen ad up; false when one is up already. `closed` is called once, when the
  // viewer closes it: with true when the countdown had run out. `clicked` when the viewer taps
  // the ad itself.
  virtual bool present(const FullScreenAd& ad, std::function<void(bool watchedToEnd)> closed,
                       std::function<void()> clicked) = 0;
  virtual bool presenting() const = 0;

  // Banners by an id the network chooses. A banner is drawn while placed and visible; of two at
  // one position, the one placed or shown last.
  virtual void placeBanner(uint64_t id, const BannerAd& banner) = 0;
  virtual void setBannerVisible(uint64_t id, bool visible) = 0;
  virtual void removeBanner(uint64_t id) = 0;
};

}  // namespace eng::ads
