#pragma once
// What buttons, toggles and sliders share: an interactable flag and a colour tint on a graphic
// that shows whether the control is idle, held down or disabled.
//
// The tint multiplies the target graphic's own colour when it is drawn, so game code can recolour
// a button's image without fighting its pressed look.
#include "engine/scene/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Selectable : public PointerHandler {
public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the graphic on the control's own object, if any
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  bool isPressed() const { return pressed_; }
  Color tint() const { return !interactable ? disabledColor : pressed_ ? pressedColor : normalColor; }
  Graphic* tintedGraphic() const;

  void onPointerDown(PointerEventData&) override;
  void onPointerUp(PointerEventData&) override;

protected:
  // The component this control is; every Selectable is one.
  const Component& self() const;
  void release() { pressed_ = false; }

private:
  bool pressed_ = false;
};

}  // namespace eng
