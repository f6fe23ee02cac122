#pragma once
// The run's knife movement: the knife follows the player's drag, scaled by a speed the settings
// slider can change, and is held inside a box. The box's width and height are its upper bounds
// themselves (x from moveArea.x to width, y from moveArea.y to height); the boss lowers the top
// to 2.9 so the knife stays clear of it. A dead knife waits at the origin.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Label;
class Slider;
}  // namespace eng

namespace game {

// x, y: the lower bounds; width, height: the upper bounds.
struct MoveArea {
  float x = -9.f, y = -5.f, width = 9.f, height = 5.f;
};

class SASPlayer : public eng::ComponentOf<SASPlayer> {
public:
  static constexpr float kBossCeiling = 2.9f;

  // --- scene data ---
  eng::ObjectRef thisTransform;  // cached on creation
  eng::Ref<eng::Label> speedText;
  MoveArea moveArea;
  eng::Ref<eng::Slider> MoveSpeed;
  glm::vec2 gamepadDirection{0.f};
  float speed = 3.f;
  // Drag axes read in screen heights per second; the builder scales them so that the default
  // speed keeps the knife under the finger.
  float dragSensitivity = 1.f;

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void speed_1();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
