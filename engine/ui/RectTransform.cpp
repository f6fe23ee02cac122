/*
 * Turns placement requests into anchors, pivot, anchoredPosition and sizeDelta, and answers
 * queries by resolving frames through layout on each call, so results follow the parents as they
 * stand. Screen points pass through the root canvas's scaling on their way into or out of a frame.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace eng {

RectTransform& RectTransform::setRect(float centreX, float centreY, float width, float height) {
  return setAnchored({0.f, 0.f}, {0.5f, 0.5f}, {centreX, centreY}, {width, height});
}

RectTransform& RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = {0.f, 0.f};
  anchorMax = {1.f, 1.f};
  pivot = {0.5f, 0.5f};
  // Margins of 10 left and 30 right make the box 40 narrower than its parent and shift its centre
  // by -10.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  return *this;
}

RectTransform& RectTransform::setAnchored(glm::vec2 anchor, glm::vec2 pivotAt, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = anchor;
  pivot = pivotAt;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

void RectTransform::setOffsetMin(glm::vec2 value) {
  const glm::vec2 d = value - offsetMin();
  sizeDelta -= d;
  // With pivot 0.5, raising offsetMin by 10 shrinks the size by 10 and moves the pivot by 5, which
  // leaves offsetMax unchanged.
  anchoredPosition += d * (glm::vec2(1.f) - pivot);
}

void RectTransform::setOffsetMax(glm::vec2 value) {
  const glm::vec2 d = value - offsetMax();
  sizeDelta += d;
  anchoredPosition += d * pivot;
}

Rect RectTransform::rect() const {
  if (auto f = layout::frameOf(object())) return f->local;
  // Under no canvas the parent has no size, so the anchors add nothing.
  return {-sizeDelta * pivot, sizeDelta};
}

std::optional<Rect> RectTransform::canvasRect() const {
  if (auto f = layout::frameOf(object())) return layout::bounds(*f);
  return std::nullopt;
}

std::optional<glm::vec2> RectTransform::screenPosition() const {
  auto f = layout::frameOf(object());
  if (!f) return std::nullopt;
  return layout::rootCanvasOf(object())->canvasToScreen(layout::toCanvas(*f, {0.f, 0.f}));
}

void RectTransform::setScreenPosition(glm::vec2 screenPixels) {
  const Canvas* canvas = layout::rootCanvasOf(object());
  // The root canvas's own object is not placed by anchors. Past this check the canvas lies above
  // this object, so parent() below is not null.
  if (!canvas || &canvas->object() == &object()) return;
  auto parent = layout::frameOf(*object().parent());
  if (!parent) return;
  const glm::vec2 inParent = layout::toLocal(*parent, canvas->screenToCanvas(screenPixels));
  // The inverse of the placement in layout::childFrame, which puts the pivot at the anchor
  // reference plus anchoredPosition.
  anchoredPosition = inParent - layout::anchorReference(parent->local, *this);
}

std::optional<glm::vec2> RectTransform::screenToLocal(glm::vec2 screenPixels) const {
  auto f = layout::frameOf(object());
  if (!f) return std::nullopt;
  return layout::toLocal(*f, layout::rootCanvasOf(object())->screenToCanvas(screenPixels));
}

RectTransform& rectOf(Object& object) {
  if (RectTransform* rt = object.get<RectTransform>()) return *rt;
  return object.add<RectTransform>();
}

}  // namespace eng
