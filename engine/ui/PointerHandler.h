#pragma once
// What a component implements to be told about presses and drags on the interface.
//
// A press goes to the topmost raycast target under it (UISystem), then up the hierarchy to the
// nearest object with an enabled component that handles that kind of event; every such component
// on that object gets it. So a caption passes its press to the button it sits on, and a scroll view
// gets the drags that start on the buttons inside it.
//
// Order for one pointer: pointerDown and initializePotentialDrag at the press; beginDrag once the
// pointer has moved past the drag threshold (at once for handlers that clear useDragThreshold),
// then drag per move; at the release pointerUp, then pointerClick when the release is over the
// object that took the press, then endDrag. A drag that begins on another object than the one that
// took the press cancels the press: it gets its pointerUp then and never a click.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"

namespace eng {

enum PointerEventKind : uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kInitializePotentialDrag = 1u << 3,
  kBeginDrag = 1u << 4,
  kDrag = 1u << 5,
  kEndDrag = 1u << 6,
};

struct PointerEventData {
  int fingerId = 0;
  glm::vec2 position{0.f};       // screen pixels, now
  glm::vec2 delta{0.f};          // screen pixels since the previous event of this pointer
  glm::vec2 pressPosition{0.f};  // screen pixels
  double pressTime = 0;          // unscaled seconds
  ObjectRef pressTarget;         // the raycast target hit at the press
  bool dragging = false;
  bool useDragThreshold = true;  // a handler may clear it in onInitializePotentialDrag
};

class PointerHandler {
public:
  virtual ~PointerHandler() = default;
  // The kinds this component handles now; an object only counts as a handler for those.
  virtual uint32_t pointerEvents() const = 0;

  virtual void onPointerDown(PointerEventData&) {}
  virtual void onPointerUp(PointerEventData&) {}
  virtual void onPointerClick(PointerEventData&) {}
  virtual void onInitializePotentialDrag(PointerEventData&) {}
  virtual void onBeginDrag(PointerEventData&) {}
  virtual void onDrag(PointerEventData&) {}
  virtual void onEndDrag(PointerEventData&) {}
};

}  // namespace eng
