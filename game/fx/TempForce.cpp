#include "game/fx/TempForce.h"

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/Format.h"

namespace game {

namespace {
// The range the forces are tried over; zero is left out, as a force that does nothing.
constexpr float kMinForce = 0.01f;
constexpr float kMaxForce = 1.f;

void show(float force, const eng::Ref<eng::Slider>& slider, const eng::Ref<eng::Label>& text) {
  // Showing the value must not come back through the slider's change as if the player had moved it.
  if (slider) slider->setValueWithoutNotify(force);
  if (text) text->text = shortestDecimal(force);
}
}  // namespace

void TempForce::awake() {
  for (const eng::Ref<eng::Slider>& s : {leftSlider, rightSlider}) {
    if (!s) continue;
    s->minValue = kMinForce;
    s->maxValue = kMaxForce;
  }
}

void TempForce::update() {
  show(leftForce, leftSlider, leftText);
  show(rightForce, rightSlider, rightText);
}

}  // namespace game
