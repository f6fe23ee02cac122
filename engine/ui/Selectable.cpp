/*
 * Tracks whether a control is held down and picks the graphic its tint applies to; presses count
 * only while interactable, but a release always clears.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Object.h"

namespace eng {

const Component& Selectable::self() const { return dynamic_cast<const Component&>(*this); }

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return self().object().get<Graphic>();
}

void Selectable::onPointerDown(PointerEventData&) {
  if (interactable) pressed_ = true;
}

void Selectable::onPointerUp(PointerEventData&) { pressed_ = false; }

}  // namespace eng
