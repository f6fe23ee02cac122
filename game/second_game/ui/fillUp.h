#pragma once
// An image that starts full and drains to empty in 2.5 seconds of game time: the bar under a
// short offer, which says how long the offer stays. The image is on the same object.
#include "engine/scene/Component.h"

namespace game {

class fillUp : public eng::ComponentOf<fillUp> {
public:
  static constexpr float kDrainPerSecond = 0.4f;

  void start() override;
  void update() override;
};

}  // namespace game
