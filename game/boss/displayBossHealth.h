#pragma once
// The boss's health bar: the bar's fill follows the boss's health every frame. It is shown once
// the boss is already in the scene, and takes the boss's health then as the full bar.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Image;
}

namespace game {

class displayBossHealth : public eng::ComponentOf<displayBossHealth> {
public:
  // --- scene data ---
  eng::Ref<eng::Image> innerImage;  // the bar, an image with a fill amount

  // --- run-time state ---
  eng::ObjectRef Boss;  // tagged "BossParent", found on creation
  float maxHealthValue = 0.f;
  float currentHealthValue = 0.f;

  // --- lifecycle ---
  void start() override;
  void update() override;
};

}  // namespace game
