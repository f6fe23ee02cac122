#pragma once
// Shakes an object about its resting place for a short while. Each frame of a shake puts the object
// at a fresh random point within shakeMagnitude of where it rests; the remaining time runs out at
// dampingSpeed per second of game time. At rest the object is held at its resting place, taken each
// time the component is enabled: while it is enabled, any other change of the object's local
// position is undone on the next frame.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class ShakeBehavior : public eng::ComponentOf<ShakeBehavior> {
public:
  // The object to shake; left unset, this component's own. Named as the scene names it, which
  // hides Component::transform() in this class: use object().transform here.
  eng::ObjectRef transform;
  float shakeDuration = 0.f;     // seconds of shake left; 0 at rest
  float shakeMagnitude = 0.2f;   // world units
  float dampingSpeed = 1.f;      // how fast shakeDuration runs out, per second of game time
  glm::vec3 initialPosition{0.f};  // the resting local position

  void awake() override;
  void onEnable() override;
  void update() override;

  // A new shake restarts the remaining time; it never adds to it.
  void TriggerShake();
  void ShakeJug(float a);

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
