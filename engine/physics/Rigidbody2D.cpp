/*
 * Passes forces and impulses to the Box2D body and keeps the component's own velocity fields in
 * step with it. Forces need an attached service, a Box2D body and the Dynamic type, and are
 * dropped otherwise. Moves are stored in state_ until a step takes them up.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Object.h"

namespace eng {

namespace {
// Gives the service only while the one attached to is still current. The stored pointer is
// compared, never followed, so it may outlive its service.
Physics2D* serviceOf(Physics2D* attachedTo) {
  Physics2D* p = Physics2D::current();
  return p && p == attachedTo ? p : nullptr;
}
}  // namespace

void Rigidbody2D::addForce(glm::vec2 force, ForceMode2D mode) {
  Physics2D* p = serviceOf(state_.physics);
  if (!p || !state_.body.b2 || bodyType() != RigidbodyType2D::Dynamic) return;
  p->applyNow(*this);  // a velocity set just before must not be lost to the impulse
  b2Body* body = state_.body.b2;
  if (mode == ForceMode2D::Impulse) {
    body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    // The impulse has already changed Box2D's velocity, so the field and the record of what Box2D
    // last had take it together; velocity() is then right before the next step.
    velocity_ = state_.appliedVelocity = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
  } else {
    body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  }
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
  Physics2D* p = serviceOf(state_.physics);
  if (!p || !state_.body.b2 || bodyType() != RigidbodyType2D::Dynamic || freezeRotation()) return;
  p->applyNow(*this);
  b2Body* body = state_.body.b2;
  if (mode == ForceMode2D::Impulse) {
    body->ApplyAngularImpulse(torque, true);
    // Box2D turns in radians per second and the field is in degrees: pi there reads as 180 here.
    angularVelocity_ = state_.appliedAngular = glm::degrees(body->GetAngularVelocity());
  } else {
    body->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::movePosition(glm::vec2 p) {
  state_.moveTarget = p;
  state_.moveQueued = true;
}

void Rigidbody2D::moveRotation(float degrees) {
  state_.turnTarget = degrees;
  state_.turnQueued = true;
}

glm::vec2 Rigidbody2D::position() const {
  // A missing or disabled body has no placement to trust, so the transform answers.
  if (const b2Body* b = state_.body.b2; b && b->IsEnabled()) return {b->GetPosition().x, b->GetPosition().y};
  return glm::vec2(transform().position());
}

float Rigidbody2D::rotation() const {
  if (const b2Body* b = state_.body.b2; b && b->IsEnabled()) return glm::degrees(b->GetAngle());
  return transform().angleZ();
}

bool Rigidbody2D::isAwake() const {
  const b2Body* b = state_.body.b2;
  return b && b->IsEnabled() && b->IsAwake();
}

void Rigidbody2D::onEnable() {
  if (Physics2D* p = Physics2D::current()) p->attach(*this);
}

void Rigidbody2D::onDisable() {
  if (Physics2D* p = serviceOf(state_.physics)) p->detach(*this);
}

void Rigidbody2D::onDestroy() {
  if (Physics2D* p = serviceOf(state_.physics)) p->detach(*this);
}

}  // namespace eng
