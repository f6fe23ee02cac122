#pragma once
// The 3-2-1 before play: counts down on its label over the time the countdown is on screen, and
// starts again each time it is shown.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Label;
}

namespace game {

class CountdownText : public eng::ComponentOf<CountdownText> {
public:
  eng::Ref<eng::Label> text;
  int from = 3;
  float seconds = 2.f;  // the whole count, in scaled time

  void onEnable() override;
  void update() override;

private:
  float elapsed_ = 0.f;
};

}  // namespace game
