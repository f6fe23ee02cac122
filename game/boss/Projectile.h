#pragma once
// A boss's bullet: it leaps up and sideways for half a second, then falls at the speed the boss
// gave it, its blade spinning all the while. Its collider is armed one second after it leaves, so
// a bullet is harmless while it is still next to the boss; it hurts the knife once and goes, or
// goes by itself after five seconds.
#include <span>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace eng {
class Collider2D;
}

namespace game {

class Projectile : public eng::ComponentOf<Projectile> {
public:
  // --- run-time state ---
  bool up = false;                   // in the upward leap
  float downForce = 0.f;             // falling speed, units per second; the boss sets it
  glm::vec3 dir{1.f, 0.f, 0.f};      // sideways direction of the leap
  eng::ObjectRef blade;              // child 2, which spins
  eng::ObjectRef left, right;        // "BoundLeft" and "BoundRight": the leap stays between them

  // --- lifecycle ---
  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider2D& other) override;

  // --- operations ---
  void EC();
  eng::Routine ShootUp();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
