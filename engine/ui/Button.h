#pragma once
// A control that does something when tapped: pressed and released over the same button, while
// interactable. A press that slides off and is released elsewhere does nothing, which is how a
// player takes back a mistaken tap.
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Button : public ComponentOf<Button>, public Selectable {
public:
  UIEvent<> onClick;

  void onDisable() override { release(); }

  uint32_t pointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void onPointerClick(PointerEventData&) override;

  // What a tap does, without the tap: for code that presses a button on the player's behalf.
  void click();
};

}  // namespace eng
