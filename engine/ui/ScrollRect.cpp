/*
 * Moves the content's anchoredPosition with the pointer during a drag, while lateUpdate measures
 * that motion as a velocity and lets the content coast on it after release. Both paths pass the
 * proposed move through offsetFor for a correction at the view's edges, then write it through
 * setContentPosition, which holds a switched-off axis still. onDrag does nothing until onBeginDrag
 * has recorded its start points.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"

namespace eng {

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return object().get<RectTransform>();
}

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity = glm::vec2(0.f);
}

glm::vec2 ScrollRect::offsetFor(glm::vec2 delta) const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (movementType == MovementType::Unrestricted || !c || !v) return glm::vec2(0.f);
  const auto cf = layout::frameOf(c->object());
  const auto vf = layout::frameOf(v->object());
  if (!cf || !vf) return glm::vec2(0.f);

  // Both in the viewport's own space, where the content's anchoredPosition also moves.
  const Rect view = vf->local;
  const glm::vec2 a = layout::toLocal(*vf, layout::toCanvas(*cf, cf->local.min));
  const glm::vec2 b = layout::toLocal(*vf, layout::toCanvas(*cf, cf->local.max()));
  Rect bounds = Rect::fromCorners(a, b);
  for (int i = 0; i < 2; ++i) {
    const float excess = view.size[i] - bounds.size[i];
    if (excess > 0) {
      // Smaller than the view: treat it as view-sized around its pivot, so it rests where placed.
      bounds.min[i] -= excess * c->pivot[i];
      bounds.size[i] = view.size[i];
    }
  }
  glm::vec2 offset(0.f);
  const bool axisOn[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axisOn[i]) continue;
    const float lo = bounds.min[i] + delta[i], hi = bounds.min[i] + bounds.size[i] + delta[i];
    const float minOffset = view.min[i] - lo;
    const float maxOffset = view.min[i] + view.size[i] - hi;
    // With a view of 0..500 and content of 0..800, a delta of 30 would open a gap at the low end,
    // so the offset is -30. The box is at least view-sized by now, so only one end can show a gap.
    if (minOffset < -0.001f) offset[i] = minOffset;
    else if (maxOffset > 0.001f) offset[i] = maxOffset;
  }
  return offset;
}

void ScrollRect::setContentPosition(glm::vec2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) { velocity = glm::vec2(0.f); }

void ScrollRect::onBeginDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return;
  const std::optional<glm::vec2> at = v->screenToLocal(e.position);
  if (!at) return;
  pointerStart_ = *at;
  contentStart_ = previous_ = c->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!dragging_ || !c || !v) return;
  const std::optional<glm::vec2> at = v->screenToLocal(e.position);
  if (!at) return;
  // Measured from the drag's start, not summed per event: a finger that went 30 units past an edge
  // must come back those 30 before the content follows.
  glm::vec2 position = contentStart_ + (*at - pointerStart_);
  // offsetFor resolves the content where it stands now, so it needs the step from there, not the
  // new position.
  position += offsetFor(position - c->anchoredPosition);
  setContentPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::lateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = float(Engine::get().time.unscaledDeltaTime);
  // Velocity is a division by dt. Returning before previous_ is updated leaves any movement to be
  // counted in the next frame that has a duration.
  if (dt <= 0) return;
  if (!dragging_ && velocity != glm::vec2(0.f)) {
    glm::vec2 position = c->anchoredPosition;
    for (int i = 0; i < 2; ++i) {
      if (!inertia) {
        velocity[i] = 0;
        continue;
      }
      // The rate is the share of speed left after one second, whatever the frame rate: at 0.25,
      // half a second leaves half.
      velocity[i] *= std::pow(decelerationRate, dt);
      if (std::abs(velocity[i]) < 1.f) velocity[i] = 0;
      position[i] += velocity[i] * dt;
    }
    position += offsetFor(position - c->anchoredPosition);
    setContentPosition(position);
  }
  if (dragging_ && inertia) {
    // Smoothed over about a tenth of a second, so one uneven frame does not decide the fling.
    const glm::vec2 now = (c->anchoredPosition - previous_) / dt;
    // A 0.02 s frame closes a fifth of the gap; the cap at 1 stops frames longer than 0.1 s from
    // overshooting.
    velocity += (now - velocity) * std::min(dt * 10.f, 1.f);
  }
  previous_ = c->anchoredPosition;
}

}  // namespace eng
