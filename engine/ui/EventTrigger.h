#pragma once
// Pointer events of an object bound straight to operations, for objects that are not controls:
// "pointer down on the store view stops its snapping, pointer up starts it".
//
// A trigger handles only the kinds it has bindings or listeners for (press, release and click
// count as one family, drags as another), so a trigger for presses on an item inside a scroll
// view leaves the drags to the scroll view.
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class EventTrigger : public ComponentOf<EventTrigger>, public PointerHandler {
public:
  UIEvent<> pointerDown;
  UIEvent<> pointerUp;
  UIEvent<> pointerClick;
  UIEvent<> beginDrag;
  UIEvent<> drag;
  UIEvent<> endDrag;

  uint32_t pointerEvents() const override;
  void onPointerDown(PointerEventData&) override { pointerDown.invoke(*this, "pointerDown"); }
  void onPointerUp(PointerEventData&) override { pointerUp.invoke(*this, "pointerUp"); }
  void onPointerClick(PointerEventData&) override { pointerClick.invoke(*this, "pointerClick"); }
  void onBeginDrag(PointerEventData&) override { beginDrag.invoke(*this, "beginDrag"); }
  void onDrag(PointerEventData&) override { drag.invoke(*this, "drag"); }
  void onEndDrag(PointerEventData&) override { endDrag.invoke(*this, "endDrag"); }
};

}  // namespace eng
