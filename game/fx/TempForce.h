#pragma once
// Two sliders for trying out the left and right forces while playing. The forces are the truth:
// each frame the sliders and their labels show them; a slider's change reaches a force through the
// listener the scene wires to it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Slider;
class Label;
}  // namespace eng

namespace game {

class TempForce : public eng::ComponentOf<TempForce> {
public:
  float leftForce = 0.f;
  float rightForce = 0.f;
  eng::Ref<eng::Slider> leftSlider, rightSlider;
  eng::Ref<eng::Label> leftText, rightText;

  void awake() override;
  void update() override;
};

}  // namespace game
