/*
 * Shows ad data on widgets: one full-screen slot and three banner places. present() fills the card
 * and sets the countdown, update() runs it down, and CloseAd() ends the ad and reports whether the
 * time had run out. Banners sit in a map by id, and every change to that map ends in
 * refreshBanners(), which picks each place's winner afresh.
 */
#include "engine/ads/AdPresenter.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace eng::ads {

namespace {
constexpr Operation kOps[] = {
    op<&AdPresenter::CloseAd>("CloseAd"),
    op<&AdPresenter::ClickAd>("ClickAd"),
};

void setActive(const ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void fillCard(AdCard& card, const Creative& c, bool showTest) {
  if (card.sponsor) card.sponsor->text = c.sponsor;
  if (card.headline) card.headline->text = c.headline;
  if (card.body) card.body->text = c.body;
  if (card.action) card.action->text = c.action.empty() ? "LEARN MORE" : c.action;
  if (card.picture) card.picture->sprite = c.picture;
  if (card.accent) card.accent->color = c.accent;
  setActive(card.testBadge, showTest);
}

std::span<const Operation> AdPresenter::operations() const { return kOps; }

void AdPresenter::awake() {
  setActive(fullScreen.root, false);
  refreshBanners();
}

void AdPresenter::onDestroy() {
  // An ad still up when the engine goes is simply dropped; nobody is left to be told.
  closed_ = {};
  clicked_ = {};
}

bool AdPresenter::present(const FullScreenAd& ad, std::function<void(bool)> closed, std::function<void()> clicked) {
  // Refused before anything is stored, so the ad already up keeps its countdown and callbacks.
  if (presenting_) return false;
  presenting_ = true;
  ad_ = ad;
  remaining_ = std::max(ad.seconds, 0.0);
  closed_ = std::move(closed);
  clicked_ = std::move(clicked);
  fillCard(fullScreen, ad.creative, ad.test);
  if (kindText) kindText->text = ad.video ? "VIDEO AD" : "AD";
  setActive(fullScreen.root, true);
  // Over the banners, which stay where they are below it.
  if (fullScreen.root) fullScreen.root->setSiblingIndex(int(fullScreen.root->parent()->children().size()));
  refreshCountdown();
  return true;
}

void AdPresenter::update() {
  if (!presenting_ || remaining_ <= 0) return;
  remaining_ = std::max(0.0, remaining_ - Engine::get().time.unscaledDeltaTime);
  refreshCountdown();
}

void AdPresenter::refreshCountdown() {
  const bool done = remaining_ <= 0;
  // A zero-length ad divides by 1 instead of 0: the ring reads 0 and the bar 1.
  const double whole = ad_.seconds > 0 ? ad_.seconds : 1;
  setActive(countdown, !done);
  setActive(finished, done);
  // Rounds up, so 4.2 seconds left reads 5; the tiny subtraction keeps rounding noise such as
  // 3.0000000001 from reading 4.
  if (countdownText) countdownText->text = std::to_string(int(std::ceil(remaining_ - 1e-9)));
  if (countdownRing) countdownRing->setFillAmount(float(remaining_ / whole));
  if (progress) progress->setFillAmount(float(1 - remaining_ / whole));
  if (hint) {
    const int left = int(std::ceil(remaining_ - 1e-9));
    if (ad_.video)
      hint->text = done ? "Reward earned! Close the ad to collect it."
                        : "Reward in " + std::to_string(left) + (left == 1 ? " second" : " seconds") +
                              ". Closing now skips it.";
    else
      hint->text = done ? "Thanks for watching!" : "The ad ends in " + std::to_string(left) + (left == 1 ? " second." : " seconds.");
  }
}

void AdPresenter::CloseAd() {
  if (!presenting_) return;
  // State is reset and the callback moved out before it runs, so the callback may call present()
  // for the next ad without its new state being wiped here.
  presenting_ = false;
  setActive(fullScreen.root, false);
  auto closed = std::move(closed_);
  closed_ = {};
  clicked_ = {};
  if (closed) closed(remaining_ <= 0);
}

void AdPresenter::ClickAd() {
  if (presenting_ && clicked_) clicked_();
}

AdCard& AdPresenter::cardFor(const BannerAd& b) {
  // Size decides first: a medium rectangle goes to its one place whatever its position. Of the
  // others, anything but Top lands at the bottom.
  if (b.size == BannerSize::MediumRectangle) return rectangle;
  return b.position == AdPosition::Top ? bannerTop : bannerBottom;
}

void AdPresenter::placeBanner(uint64_t id, const BannerAd& banner) {
  // Placing a known id again keeps it hidden if it was hidden, while a new id starts visible.
  banners_[id] = {banner, banners_.count(id) ? banners_[id].visible : true, ++stamp_};
  refreshBanners();
}

void AdPresenter::setBannerVisible(uint64_t id, bool visible) {
  const auto it = banners_.find(id);
  if (it == banners_.end()) return;
  it->second.visible = visible;
  // A fresh stamp puts it ahead of its rivals: with A at 1 and B at 2, showing A stamps it 3 and A
  // wins; hiding A lets B back in.
  if (visible) it->second.shownAt = ++stamp_;
  refreshBanners();
}

void AdPresenter::removeBanner(uint64_t id) {
  banners_.erase(id);
  refreshBanners();
}

void AdPresenter::refreshBanners() {
  for (AdCard* card : {&bannerTop, &bannerBottom, &rectangle}) {
    const Placed* best = nullptr;
    for (const auto& [id, p] : banners_)
      if (p.visible && &cardFor(p.ad) == card && (!best || p.shownAt > best->shownAt)) best = &p;
    if (best) fillCard(*card, best->ad.creative, best->ad.test);
    setActive(card->root, best != nullptr);
  }
}

}  // namespace eng::ads
