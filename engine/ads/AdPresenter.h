#pragma once
// The screen our ad networks show on: a full-screen ad with its countdown and close control, and
// the banners at their places, drawn with the engine's widgets on a canvas that survives loads.
//
// The countdown runs on unscaled time, because a video is often asked for while the game stands
// still (a revive offer holds the time scale at 0). Closing before the countdown has run out is a
// skip; closing after it a watch to the end. The panel covers the whole screen and takes every
// press, so nothing of the game below can be played through it.
//
// Scene data: the builder makes the widgets and hands them over here; a missing one is simply
// not updated. The close control is bound to "CloseAd", the sponsor's button to "ClickAd".
#include <array>
#include <functional>
#include <map>
#include <span>

#include "engine/ads/AdScreen.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace eng::ads {

// One ad's card: a banner's or the full-screen ad's.
struct AdCard {
  ObjectRef root;
  Ref<Label> sponsor;
  Ref<Label> headline;
  Ref<Label> body;
  Ref<Label> action;
  Ref<Image> picture;
  Ref<Image> accent;  // tinted with the creative's colour
  ObjectRef testBadge;
};

class AdPresenter : public ComponentOf<AdPresenter>, public AdScreen {
public:
  // --- the full-screen ad ---
  AdCard fullScreen;
  Ref<Label> countdownText;   // the seconds left
  Ref<Image> countdownRing;   // its fill runs down with them
  ObjectRef countdown;        // the ring and number, hidden once the time has run out
  ObjectRef finished;         // shown once it has
  Ref<Image> progress;        // a bar that fills as the ad plays
  Ref<Label> hint;            // what waiting it out brings
  Ref<Label> kindText;        // "VIDEO AD" or "AD"

  // --- banners, by place ---
  AdCard bannerTop;
  AdCard bannerBottom;
  AdCard rectangle;  // the medium rectangle, top left

  void awake() override;
  void update() override;
  void onDestroy() override;
  std::span<const Operation> operations() const override;

  // AdScreen
  bool present(const FullScreenAd& ad, std::function<void(bool)> closed, std::function<void()> clicked) override;
  bool presenting() const override { return presenting_; }
  void placeBanner(uint64_t id, const BannerAd& banner) override;
  void setBannerVisible(uint64_t id, bool visible) override;
  void removeBanner(uint64_t id) override;

  // Bound to the controls.
  void CloseAd();
  void ClickAd();

  double secondsLeft() const { return remaining_; }

private:
  struct Placed {
    BannerAd ad;
    bool visible = true;
    uint64_t shownAt = 0;  // later wins a place
  };
  void refreshCountdown();
  void refreshBanners();
  AdCard& cardFor(const BannerAd& b);

  bool presenting_ = false;
  FullScreenAd ad_;
  double remaining_ = 0;
  std::function<void(bool)> closed_;
  std::function<void()> clicked_;
  std::map<uint64_t, Placed> banners_;
  uint64_t stamp_ = 0;
};

// Fills a card's widgets from a creative. `showTest` marks ads from sample units.
void fillCard(AdCard& card, const Creative& c, bool showTest);

}  // namespace eng::ads
