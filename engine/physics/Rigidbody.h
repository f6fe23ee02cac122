#pragma once
// The "3D" rigid body of the second game: a body with velocity and gravity that collides with
// nothing (3D and 2D physics never meet, and the game has no 3D colliders).
//
// It is integrated here, not put on a Box2D body: a Box2D body would collide with the 2D colliders
// and would drop the z axis and the rotations about x and y. Each physics step, before the Box2D
// step: forces and gravity change the velocity, drag damps it, and velocity and angular velocity
// move and turn the transform in world space (z included). 2D colliders on the same object follow
// the transform like any collider without a Rigidbody2D.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsState.h"
#include "engine/scene/Component.h"

namespace eng {

enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public ComponentOf<Rigidbody> {
public:
  glm::vec3 velocity{0.f};         // units per second, world axes
  glm::vec3 angularVelocity{0.f};  // radians per second about world axes (unlike Rigidbody2D)
  float mass = 1.f;
  float drag = 0.f;           // per second
  float angularDrag = 0.05f;  // per second
  bool useGravity = true;
  bool isKinematic = false;  // moved only by its transform and movePosition/moveRotation
  bool freezeRotation = false;

  // Torque turns it as a body whose inertia equals its mass.
  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  void movePosition(const glm::vec3& position);
  void moveRotation(const glm::quat& rotation);
  glm::vec3 position() const;
  glm::quat rotation() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

private:
  friend class Physics2D;
  struct State {
    State() = default;
    State(const State&) {}
    State& operator=(const State&) = delete;

    Physics2D* physics = nullptr;
    uint32_t slot = detail::kNoSlot;
    glm::vec3 accel{0.f};  // of the coming step, mass already divided out
    glm::vec3 angularAccel{0.f};
    glm::vec3 moveTarget{0.f};
    glm::quat turnTarget{1.f, 0.f, 0.f, 0.f};
    bool moveQueued = false;
    bool turnQueued = false;
  };
  State state_;
};

}  // namespace eng
