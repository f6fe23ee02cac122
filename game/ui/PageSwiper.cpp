/*
 * Turns pointer drags into page changes. While a drag lasts, the panel is placed relative to
 * panelLocation; on release onEndDrag() picks the target page, starts SmoothMove() towards it and
 * calls showPage() to bring the dots, unlock buttons and store into line. panelLocation is the
 * resting place that drags are measured from, set in start() and again on each release. settling_
 * holds the running settle, so that a new drag can stop it.
 */
#include "game/ui/PageSwiper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Store.h"

namespace game {

namespace {

constexpr eng::Color kDotOn{0.85f, 0.65f, 0.3f, 1.f};
constexpr eng::Color kDotOff{1.f, 1.f, 1.f, 1.f};

void colour(const eng::ObjectRef& dot, eng::Color c) {
  if (dot)
    if (auto* image = dot->get<eng::Image>()) image->color = c;
}

// A drag in screen pixels, measured in canvas units: pressed here, now there.
float dragInCanvas(const eng::Object& o, const eng::PointerEventData& e) {
  const eng::Canvas* canvas = eng::layout::rootCanvasOf(o);
  const float scale = canvas ? canvas->scaling().scale : 1.f;
  // Positive when the pointer has moved left, towards the next page. At a scale of 1.5, a drag
  // from x 900 to x 600 gives 300 / 1.5 = 200 canvas units.
  return (e.pressPosition.x - e.position.x) / (scale > 0 ? scale : 1.f);
}

}  // namespace

void PageSwiper::start() {
  // Wherever the scene has put the panel counts as the resting place of the initial currentPage,
  // so the two have to agree.
  panelLocation = position();
  if (currentPage >= 1 && size_t(currentPage) <= dots.size()) colour(dots[size_t(currentPage - 1)], kDotOn);
}

void PageSwiper::onDisable() {
  // A settle cut short by the panel closing would leave the grid between two pages next time.
  if (settling_) setPosition(panelLocation);
  settling_ = {};
}

float PageSwiper::screenWidth() const {
  const eng::Canvas* canvas = eng::layout::rootCanvasOf(object());
  return canvas ? canvas->referenceResolution.x : float(eng::Engine::get().screenWidth);
}

glm::vec3 PageSwiper::position() const {
  if (auto* rt = object().get<eng::RectTransform>()) return {rt->anchoredPosition, 0.f};
  return glm::vec3(0.f);
}

void PageSwiper::setPosition(glm::vec3 p) {
  if (auto* rt = object().get<eng::RectTransform>()) rt->anchoredPosition = glm::vec2(p);
}

void PageSwiper::onBeginDrag(eng::PointerEventData&) {
  // A new drag takes the panel from wherever the last settle has got it to.
  if (settling_) stopRoutine(settling_);
  settling_ = {};
}

void PageSwiper::onDrag(eng::PointerEventData& e) {
  // Each event carries the whole distance since the press, so it is taken from the fixed
  // panelLocation; taking it from the current position would count earlier movement again.
  setPosition(panelLocation - glm::vec3(dragInCanvas(object(), e), 0.f, 0.f));
}

void PageSwiper::onEndDrag(eng::PointerEventData& e) {
  const float width = screenWidth();
  const float percentage = dragInCanvas(object(), e) / width;
  glm::vec3 newLocation = panelLocation;
  // On a canvas 1080 wide with a threshold of 0.2, a drag of 200 units gives 0.185 and falls back,
  // while 216 is about where a page turns. At the first or last page newLocation stays as it was,
  // so the panel springs back.
  if (std::abs(percentage) >= percentThreshold) {
    if (percentage > 0 && currentPage < totalPages) {
      currentPage += 1;
      const eng::Canvas* canvas = eng::layout::rootCanvasOf(object());
      const float pixels = canvas ? width * canvas->scaling().scale : width;
      eng::Engine::get().log.line(std::to_string(int(std::lround(pixels))));
      newLocation += glm::vec3(-width, 0.f, 0.f);
    } else if (percentage < 0 && currentPage >= 2) {
      currentPage -= 1;
      newLocation += glm::vec3(width, 0.f, 0.f);
    }
  }
  settling_ = startRoutine(SmoothMove(position(), newLocation, easing));
  panelLocation = newLocation;
  showPage();
}

eng::Routine PageSwiper::SmoothMove(glm::vec3 startpos, glm::vec3 endpos, float seconds) {
  // Also keeps the division by seconds below away from zero.
  if (seconds <= 0.f) {
    setPosition(endpos);
    co_return;
  }
  float t = 0.f;
  while (t <= 1.f) {
    // The step is added before the clamp, so the pass that takes t beyond 1 still writes the end
    // position.
    t += float(eng::Engine::get().time.deltaTime) / seconds;
    const float s = std::clamp(t, 0.f, 1.f);
    setPosition(startpos + (endpos - startpos) * (s * s * (3.f - 2.f * s)));
    co_await eng::nextFrame();
  }
}

void PageSwiper::showPage() {
  for (const eng::ObjectRef& dot : dots) colour(dot, kDotOff);
  for (size_t i = 0; i < std::min(dots.size(), unlockButton.size()); ++i)
    if (unlockButton[i]) unlockButton[i]->setActive(false);
  if (currentPage >= 1 && size_t(currentPage) <= dots.size()) colour(dots[size_t(currentPage - 1)], kDotOn);
  if (currentPage >= 1 && size_t(currentPage) <= unlockButton.size())
    if (const eng::ObjectRef& b = unlockButton[size_t(currentPage - 1)]) b->setActive(true);
  if (store) store->SetKnife2((currentPage - 1) * Store::kGroupSize);
}

}  // namespace game
