#pragma once
// A diagnostic display of the wheel's cooldown clock, for checking the saved date on a device:
// the time since the last save in a label, and in the corner overlay a button that saves now, a
// button that logs how far the clock has gone past a minute, and a five-minute countdown.
//
// The overlay is immediate mode: the buttons are asked for every frame and answer a release
// inside their rectangle in that frame.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Label;
}

namespace game {

class RealTimeCounter : public eng::ComponentOf<RealTimeCounter> {
public:
  // --- scene data ---
  eng::Ref<eng::Label> runningTime;

  // --- run-time state ---
  float timer = 0.f;  // five minutes less the time since the saved date, counting down

  // --- lifecycle ---
  void awake() override;
  void update() override;

  // --- operations ---
  void ResetClock();

private:
  void drawOverlay();
};

}  // namespace game
