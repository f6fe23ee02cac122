/*
 * Stores one number and clamps it again on every read, so a changed range takes effect without a
 * new set call. Code, presses and drags all end in set(), which stores the clamped value, moves
 * the fill and handle, then reports a change. Pointer input is first turned into a 0 to 1 share of
 * the track.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"

namespace eng {

namespace {
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int axisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
}  // namespace

float Slider::clampValue(float v) const {
  // A range set backwards (min above max) still clamps somewhere sensible instead of failing.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN fails every comparison, so std::clamp would pass it through; it has to be replaced first.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::nearbyint(v);  // halves go to the even neighbour
  return v;
}

float Slider::value() const { return clampValue(value_); }
void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
  // Read through value(), not value_, so the comparison is with what callers last saw: 8 held in a
  // range narrowed to 0..5 already reads as 5, and setting 5 reports nothing.
  const float before = value();
  value_ = clampValue(v);
  updateVisuals();
  if (notify && value_ != before) onValueChanged.invoke(*this, "onValueChanged", value_);
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.f;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.f, 1.f)); }

void Slider::updateVisuals() {
  const int a = axisOf(direction);
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    // A reversed slider grows from the far end: at n = 0.3 the fill's anchors run from 0.7 to 1.
    fill->anchorMin[a] = reversed(direction) ? 1.f - n : 0.f;
    fill->anchorMax[a] = reversed(direction) ? 1.f : n;
  }
  if (RectTransform* handle = handleRect.get())
    handle->anchorMin[a] = handle->anchorMax[a] = reversed(direction) ? 1.f - n : n;
}

void Slider::setFromPointer(glm::vec2 screenPixels) {
  const RectTransform* area = nullptr;
  for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
    if (const RectTransform* rt = part->get(); rt && !area && rt->object().parent())
      area = rt->object().parent()->get<RectTransform>();
  if (!area) area = object().get<RectTransform>();
  if (!area) return;
  const std::optional<glm::vec2> local = area->screenToLocal(screenPixels);
  const Rect r = area->rect();
  const int a = axisOf(direction);
  // A track with no length would make the division below meaningless, so the value stays as it is.
  if (!local || r.size[a] <= 0) return;
  float n = std::clamp(((*local)[a] - r.min[a]) / r.size[a], 0.f, 1.f);
  if (reversed(direction)) n = 1.f - n;
  setNormalizedValue(n);
}

void Slider::onPointerDown(PointerEventData& e) {
  Selectable::onPointerDown(e);
  if (mayDrag()) setFromPointer(e.position);
}

void Slider::onInitializePotentialDrag(PointerEventData& e) {
  // The knob follows the finger from the first pixel, not after a threshold.
  e.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& e) {
  if (mayDrag()) setFromPointer(e.position);
}

}  // namespace eng
