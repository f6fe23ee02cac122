#include "game/second_game/ui/scrollRectScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

namespace {
// How much of each new frame time the smoothed value takes in: enough to follow a change of
// frame rate within a second, little enough to ride out a single slow frame.
constexpr double kSmoothing = 0.1;
}  // namespace

std::span<const eng::Operation> scrollRectScript::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&scrollRectScript::mouseDn>("mouseDn"),
      eng::op<&scrollRectScript::mouseUp>("mouseUp"),
      eng::op<&scrollRectScript::swap_store>("swap_store"),
  };
  return ops;
}

const scrollRectScript::Page& scrollRectScript::pageFor(float contentX) {
  const Page* chosen = &kPages[0];
  for (const Page& p : kPages)
    if (contentX >= p.zoneFrom) chosen = &p;
  return *chosen;
}

void scrollRectScript::observeFrameTime() {
  const eng::Time& t = eng::Engine::get().time;
  const double frameDt = std::min(t.unscaledDeltaTime, t.maxDelta) * t.timeScale();
  if (smoothedDt_ < 0)
    smoothedDt_ = frameDt;
  else
    smoothedDt_ += (frameDt - smoothedDt_) * kSmoothing;
}

void scrollRectScript::update() { observeFrameTime(); }

void scrollRectScript::fixedUpdate() {
  if (!scr || !scr->content) return;
  // The physics steps of a frame come before its updates: the very first step has no frame
  // seen yet.
  if (smoothedDt_ < 0) observeFrameTime();
  currentPos = scr->content->anchoredPosition.x;
  if (drag) swap_store();
}

void scrollRectScript::mouseDn() { drag = false; }
void scrollRectScript::mouseUp() { drag = true; }

void scrollRectScript::swap_store() {
  if (!scr || !scr->content) return;
  eng::RectTransform& content = *scr->content;
  smooth = float(speed * smoothedDt_);
  const Page& page = pageFor(currentPos);

  glm::vec2 p = content.anchoredPosition;
  const float before = p.x;
  if (p.x > page.bandHigh) p.x -= smooth;
  if (p.x < page.bandLow) p.x += smooth;
  if (p.x > page.bandLow && p.x < page.bandHigh) p.x = page.value;
  if (p.x != before) {
    p.y = 0;
    content.anchoredPosition = p;
    eng::Engine::get().log.line(std::to_string(before));
  }
}

}  // namespace game
