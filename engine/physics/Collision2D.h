#pragma once
// What a solid contact tells each side. Triggers get the other Collider2D instead.
#include <array>

#include <glm/glm.hpp>

#include "engine/physics/Collider2D.h"
#include "engine/scene/Object.h"

namespace eng {

struct ContactPoint2D {
  glm::vec2 point{0.f};    // world
  glm::vec2 normal{0.f};   // points away from the other collider, into this one
  float separation = 0.f;  // negative while overlapping
};

struct Collision2D {
  static constexpr int kMaxContacts = 8;

  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // this side's collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if it has one
  Rigidbody2D* otherRigidbody = nullptr;  // this side's body
  glm::vec2 relativeVelocity{0.f};        // the other's velocity minus this side's, units per second
  // The touching points of this step; none on exit.
  int contactCount = 0;
  std::array<ContactPoint2D, kMaxContacts> contacts{};

  Object& object() const { return collider->object(); }  // the other object
  Transform& transform() const { return collider->object().transform; }
};

}  // namespace eng
