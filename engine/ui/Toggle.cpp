/*
 * Stores the new state before reporting it, so handlers reading isOn() see it; setting the same
 * state reports nothing.
 */
#include "engine/ui/Toggle.h"

namespace eng {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.invoke(*this, "onValueChanged", on);
}

void Toggle::onPointerClick(PointerEventData&) {
  if (interactable && isActiveAndEnabled()) setIsOn(!isOn_);
}

}  // namespace eng
