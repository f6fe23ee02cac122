#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider.
//
// The value is kept within the range when it is read, so code that narrows the range (minValue and
// maxValue are plain fields) never sees a value outside it. setValue reports a change through
// onValueChanged, as a player's drag does; setValueWithoutNotify is for code that restores a
// stored value without acting on it again.
//
// Visuals: fillRect (the coloured part) is stretched from the start to the value, handleRect (the
// knob) is pinned at the value, both by their anchors along the slider's direction. A press maps
// along the handle's parent rectangle (else the fill's parent, else the slider's own).
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public ComponentOf<Slider>, public Selectable {
public:
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  float value() const;
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;  // 0 at minValue, 1 at maxValue
  void setNormalizedValue(float n);
  // Moves the fill and the handle to the value; drawing calls it, so changing the range shows.
  void updateVisuals();

  void onEnable() override { updateVisuals(); }
  void onDisable() override { release(); }

  uint32_t pointerEvents() const override { return kPointerDown | kPointerUp | kInitializePotentialDrag | kDrag; }
  void onPointerDown(PointerEventData& e) override;
  void onInitializePotentialDrag(PointerEventData& e) override;
  void onDrag(PointerEventData& e) override;

private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void setFromPointer(glm::vec2 screenPixels);
  bool mayDrag() const { return interactable && isActiveAndEnabled(); }

  float value_ = 0.f;
};

}  // namespace eng
