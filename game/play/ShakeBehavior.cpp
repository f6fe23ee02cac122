#include "game/play/ShakeBehavior.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace game {

namespace {
constexpr float kHitShake = 0.2f;  // seconds

// Uniform over the ball, by rejection: the cube's corners would make diagonal jolts more likely.
glm::vec3 insideUnitSphere(eng::Random& random) {
  for (;;) {
    const glm::vec3 p{random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}
}  // namespace

std::span<const eng::Operation> ShakeBehavior::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&ShakeBehavior::TriggerShake>("TriggerShake")};
  return ops;
}

void ShakeBehavior::awake() {
  if (!transform) transform = object();
}

void ShakeBehavior::onEnable() {
  if (transform) initialPosition = transform->transform.localPosition();
}

void ShakeBehavior::update() {
  if (!transform) return;
  eng::Engine& e = eng::Engine::get();
  eng::Transform& t = transform->transform;
  // Frame times such as 1/60 s are not exact in binary: twelve of them leave a 0.2 s shake a hair
  // above zero, and a thirteenth frame would shake. What is left within the engine's deadline slack
  // counts as run out, so a 0.2 s shake is 0.2 s at any frame rate.
  if (double(shakeDuration) > eng::kDueSlack) {
    t.setLocalPosition(initialPosition + insideUnitSphere(e.random) * shakeMagnitude);
    shakeDuration -= float(e.time.deltaTime) * dampingSpeed;
  } else {
    shakeDuration = 0.f;
    t.setLocalPosition(initialPosition);
  }
}

void ShakeBehavior::TriggerShake() { shakeDuration = kHitShake; }

void ShakeBehavior::ShakeJug(float a) { shakeDuration = a; }

}  // namespace game
