/*
 * Sends pointer clicks and direct calls through one check, so a disabled or non-interactable
 * button never fires onClick.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::onPointerClick(PointerEventData&) { click(); }

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke(*this, "onClick");
}

}  // namespace eng
