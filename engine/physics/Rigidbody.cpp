/*
 * Forces and torques either add to the accelerations kept for the coming step or change the
 * velocities at once, depending on the mode. Moves are only queued, and attaching to the current
 * Physics2D follows enabling and disabling.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/Object.h"

namespace eng {

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  // A mass of zero or less gives an inverse of 0, so Force and Impulse do nothing while the two
  // modes that ignore mass still act.
  const float inv = mass > 0.f ? 1.f / mass : 0.f;
  switch (mode) {
    case ForceMode::Force: state_.accel += force * inv; break;
    case ForceMode::Acceleration: state_.accel += force; break;
    case ForceMode::Impulse: velocity += force * inv; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  if (freezeRotation) return;
  const float inv = mass > 0.f ? 1.f / mass : 0.f;
  switch (mode) {
    case ForceMode::Force: state_.angularAccel += torque * inv; break;
    case ForceMode::Acceleration: state_.angularAccel += torque; break;
    case ForceMode::Impulse: angularVelocity += torque * inv; break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
  }
}

void Rigidbody::movePosition(const glm::vec3& p) {
  // There is one slot, not a queue: a second call before the step replaces the first target.
  state_.moveTarget = p;
  state_.moveQueued = true;
}

void Rigidbody::moveRotation(const glm::quat& q) {
  state_.turnTarget = q;
  state_.turnQueued = true;
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::onEnable() {
  if (Physics2D* p = Physics2D::current()) p->attach(*this);
}

void Rigidbody::onDisable() {
  // Detaches only from the service it was attached to, which must still be the current one.
  if (Physics2D* p = Physics2D::current(); p && state_.physics == p) p->detach(*this);
}

void Rigidbody::onDestroy() {
  if (Physics2D* p = Physics2D::current(); p && state_.physics == p) p->detach(*this);
}

}  // namespace eng
