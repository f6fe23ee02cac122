#pragma once
// An on/off control: a tap flips it. Its check graphic shows only while it is on.
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Toggle : public ComponentOf<Toggle>, public Selectable {
public:
  Ref<Graphic> graphic;  // the check mark
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);  // calls onValueChanged when it changes
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }

  void onDisable() override { release(); }

  uint32_t pointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void onPointerClick(PointerEventData&) override;

private:
  bool isOn_ = true;
};

}  // namespace eng
