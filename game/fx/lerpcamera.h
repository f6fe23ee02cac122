#pragma once
// A camera whose background colour walks slowly round the colour wheel at a soft saturation and
// brightness: one full cycle every cycleSeconds of game time, still while the game is paused.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Camera;
}

namespace game {

class lerpcamera : public eng::ComponentOf<lerpcamera> {
public:
  eng::Ref<eng::Camera> cam;  // its own, taken on creation
  float cycleSeconds = 100.f;

  void awake() override;
  void update() override;
};

}  // namespace game
