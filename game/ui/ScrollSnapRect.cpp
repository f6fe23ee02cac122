/*
 * Lays out the pages of a ScrollRect's content and glides the content from one to another. start()
 * finds the components and fills pagePositions_, which holds the content position that centres
 * each page; the other methods index into it. A drag cancels the running glide, and its release
 * chooses a page and hands it to lerpToPage(), which only sets the target. update() then moves the
 * content there frame by frame, and selectIcon() keeps the page icons in step with what is
 * nearest.
 */
#include "game/ui/ScrollSnapRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

std::span<const eng::Operation> ScrollSnapRect::operations() const {
  // start() binds the buttons by these same strings, so a name changed here has to change there
  // too.
  static constexpr eng::Operation ops[] = {
      eng::op<&ScrollSnapRect::NextScreen>("NextScreen"),
      eng::op<&ScrollSnapRect::PreviousScreen>("PreviousScreen"),
  };
  return ops;
}

void ScrollSnapRect::start() {
  eng::Log& log = eng::Engine::get().log;
  auto* scroll = object().get<eng::ScrollRect>();
  auto* view = object().get<eng::RectTransform>();
  if (!scroll || !view || !scroll->content) {
    log.line("ScrollSnapRect on \"" + object().path() +
             "\" needs a ScrollRect with its content set and a RectTransform on the same object");
    return;
  }
  scrollRect_ = scroll;
  viewRect_ = view;
  container_ = scroll->content;
  // The last child rides along with the pages without being one.
  pageCount_ = std::max(0, int(container_->object().children().size()) - 1);

  if (scroll->horizontal && !scroll->vertical) {
    horizontal_ = true;
  } else if (!scroll->horizontal && scroll->vertical) {
    horizontal_ = false;
  } else {
    log.line("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    horizontal_ = true;
  }

  lerp_ = false;
  // The order matters: setPage() reads the positions computed here, and selectIcon() does nothing
  // until initPageSelection() has allowed it.
  setPagePositions();
  setPage(startingPage);
  initPageSelection();
  // The page actually shown: a starting page out of range is clamped, and its icon lights.
  selectIcon(currentPage_);

  if (nextButton)
    if (auto* b = nextButton->get<eng::Button>()) b->onClick.bind(*this, "NextScreen");
  if (prevButton)
    if (auto* b = prevButton->get<eng::Button>()) b->onClick.bind(*this, "PreviousScreen");

  view->anchoredPosition.x = 0.f;
}

void ScrollSnapRect::update() {
  if (!lerp_ || !container_) return;
  // At a rate of 10 and a frame of 0.02 s, f is 0.2, so 800 units of remaining way become 640. The
  // cap at 1 makes a long frame land on the target instead of overshooting it.
  const float f = std::clamp(std::min(decelerationRate * float(eng::Engine::get().time.deltaTime), 1.f), 0.f, 1.f);
  glm::vec2& at = container_->anchoredPosition;
  at += (lerpTo_ - at) * f;
  const glm::vec2 d = at - lerpTo_;
  // Each step covers only a share of the way, so the glide would creep on for a long time; within
  // half a unit (0.25 is its square) it is put exactly on the target.
  if (d.x * d.x + d.y * d.y < 0.25f) {
    at = lerpTo_;
    lerp_ = false;
    if (scrollRect_) scrollRect_->stopMovement();
  }
  if (showPageSelection_) selectIcon(nearestPage());
}

void ScrollSnapRect::setPagePositions() {
  const glm::vec2 viewSize = viewRect_->rect().size;
  const int s = int(horizontal_ ? viewSize.x : viewSize.y);
  const int total = s * pageCount_;
  // A swipe as long as a whole view no longer counts as a flick in onEndDrag().
  fastSwipeMax_ = s;

  eng::RectTransform& c = *container_;
  if (horizontal_) {
    c.sizeDelta.x = float(total);
    c.anchoredPosition = {float(total / 2), 0.f};
  } else {
    c.sizeDelta.y = float(total);
    c.anchoredPosition = {0.f, float(total / 2)};
  }

  pagePositions_.clear();
  const auto& children = c.object().children();
  for (int i = 0; i < pageCount_; ++i) {
    // Three pages in a view 800 wide make total 2400, so the pages sit at x -800, 0 and 800.
    // Vertically the signs are reversed, so that page 0 is at the top.
    const glm::vec2 at = horizontal_ ? glm::vec2(float(s / 2 - total / 2 + i * s), 0.f)
                                     : glm::vec2(0.f, float(total / 2 - s / 2 - i * s));
    if (auto* child = children[size_t(i)]->get<eng::RectTransform>()) child->anchoredPosition = at;
    // The content moves opposite to the page it has to centre: the page at -800 needs the content
    // at 800.
    pagePositions_.push_back(-at);
  }
}

void ScrollSnapRect::setPage(int page) {
  if (pageCount_ <= 0 || !container_) return;
  page = std::clamp(page, 0, pageCount_ - 1);
  container_->anchoredPosition = pagePositions_[size_t(page)];
  currentPage_ = page;
}

void ScrollSnapRect::lerpToPage(int page) {
  if (pageCount_ <= 0) return;
  page = std::clamp(page, 0, pageCount_ - 1);
  // Set when the glide starts, not when it arrives, so a second press during a glide goes on from
  // the target page. Callers also read the clamped page from here.
  currentPage_ = page;
  lerpTo_ = pagePositions_[size_t(page)];
  lerp_ = true;
}

void ScrollSnapRect::initPageSelection() {
  eng::Log& log = eng::Engine::get().log;
  showPageSelection_ = !unselectedPage.empty() && !selectedPage.empty();
  if (!showPageSelection_) return;
  if (!pageSelectionIcons || int(pageSelectionIcons->children().size()) != pageCount_) {
    showPageSelection_ = false;
    log.line("Different count of pages and selection icons - will not show page selection");
    return;
  }
  iconImages_.clear();
  const auto& icons = pageSelectionIcons->children();
  for (size_t i = 0; i < icons.size(); ++i) {
    auto* image = icons[i]->get<eng::Image>();
    if (!image) log.line("Page selection icon at position " + std::to_string(i) + " is missing Image component");
    // A missing Image still takes its entry, so that index i stays the icon of page i.
    iconImages_.emplace_back(image);
  }
}

void ScrollSnapRect::selectIcon(int page) {
  // Called every frame of a glide, so an unchanged page returns before any sprite is touched.
  // selectedIcon_ starts at -1, which lets the first call through even for page 0.
  if (!showPageSelection_ || selectedIcon_ == page) return;
  if (selectedIcon_ >= 0 && size_t(selectedIcon_) < iconImages_.size())
    if (eng::Image* was = iconImages_[size_t(selectedIcon_)].get()) {
      was->sprite = unselectedPage;
      was->setNativeSize();
    }
  if (page >= 0 && size_t(page) < iconImages_.size())
    if (eng::Image* now = iconImages_[size_t(page)].get()) {
      now->sprite = selectedPage;
      now->setNativeSize();
    }
  selectedIcon_ = page;
}

void ScrollSnapRect::NextScreen() {
  if (bottomPanel) bottomPanel->setActive(false);
  // On the last page the clamp keeps currentPage_ as it is, and the content just glides back to
  // its place.
  lerpToPage(currentPage_ + 1);
  showUnlockButtonOf(currentPage_);
}

void ScrollSnapRect::PreviousScreen() {
  if (bottomPanel) bottomPanel->setActive(false);
  lerpToPage(currentPage_ - 1);
  showUnlockButtonOf(currentPage_);
}

void ScrollSnapRect::showUnlockButtonOf(int page) {
  // All are hidden first, so a page without an entry ends up showing none.
  for (const eng::ObjectRef& b : unlockButtons)
    if (b) b->setActive(false);
  if (page >= 0 && size_t(page) < unlockButtons.size())
    if (const eng::ObjectRef& b = unlockButtons[size_t(page)]) b->setActive(true);
}

int ScrollSnapRect::nearestPage() const {
  if (!container_) return currentPage_;
  const glm::vec2 at = container_->anchoredPosition;
  float best = std::numeric_limits<float>::max();
  int nearest = currentPage_;
  for (size_t i = 0; i < pagePositions_.size(); ++i) {
    // Squared distances order the pages as true ones would, without a root. On a tie the lower
    // page wins, because only a smaller distance replaces the best.
    const glm::vec2 d = at - pagePositions_[i];
    if (const float dist = d.x * d.x + d.y * d.y; dist < best) {
      best = dist;
      nearest = int(i);
    }
  }
  return nearest;
}

void ScrollSnapRect::onBeginDrag(eng::PointerEventData&) {
  dragging_ = false;
  // Otherwise update() would keep pulling the content towards the old target while the player
  // drags it.
  lerp_ = false;
}

void ScrollSnapRect::onDrag(eng::PointerEventData&) {
  if (!container_) return;
  if (!dragging_) {
    // The first drag event only records the time and position that onEndDrag() measures the flick
    // from; icons follow from the second on.
    dragging_ = true;
    timeStamp_ = eng::Engine::get().time.unscaledTime;
    startPosition_ = container_->anchoredPosition;
  } else if (showPageSelection_) {
    selectIcon(nearestPage());
  }
}

void ScrollSnapRect::onEndDrag(eng::PointerEventData&) {
  if (!container_) return;
  const glm::vec2 at = container_->anchoredPosition;
  // Positive means forwards in both layouts: content moved left when horizontal, or up when
  // vertical.
  const float difference = horizontal_ ? startPosition_.x - at.x : at.y - startPosition_.y;
  const double lasted = eng::Engine::get().time.unscaledTime - timeStamp_;
  const float size = std::abs(difference);
  // With the default thresholds, 150 units in 0.2 s turn one page, though the nearest page may
  // still be the old one; the same 150 in 0.5 s go to the nearest page.
  if (lasted < fastSwipeThresholdTime && size > float(fastSwipeThresholdDistance) && size < float(fastSwipeMax_)) {
    if (difference > 0)
      NextScreen();
    else
      PreviousScreen();
  } else {
    lerpToPage(nearestPage());
  }
  dragging_ = false;
}

}  // namespace game
