#pragma once
// 2D colliders: the shapes that physics touches, triggers and queries see.
//
// A collider rides on the Rigidbody2D of its object or of its nearest ancestor that has one; with
// none it gets an implicit body of its own that follows its transform (a static collider, in
// Box2D's terms). Its fixtures exist from onEnable to onDisable: switching a collider off, or
// deactivating its object, ends its contacts. Fields are read before every physics step, so a
// change of size, offset, trigger flag or filter takes effect at the next step and keeps the
// contacts that still touch.
//
// Filtering is Box2D's: two colliders touch when each one's maskBits has the other's categoryBits.
// "A knife that only detects fruit" is a category of its own with a mask of the fruit category;
// "halves that collide with nothing" have a mask of 0 (or only the jug's category).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsState.h"
#include "engine/scene/Component.h"

namespace eng {

class Rigidbody2D;

inline constexpr uint16_t kAllCategories = 0xFFFF;

class Collider2D : public Component {
public:
  bool isTrigger = false;
  glm::vec2 offset{0.f};  // centre in the object's space (scaled with it)
  float density = 1.f;    // kg per square unit; counts only with Rigidbody2D::useAutoMass
  float friction = 0.4f;
  float bounciness = 0.f;              // 0: no bounce, 1: elastic
  uint16_t categoryBits = 0x0001;      // what this collider is
  uint16_t maskBits = kAllCategories;  // the categories it touches

  // The body this collider rides on; null for a collider without one, and while it is switched off.
  Rigidbody2D* attachedRigidbody() const;
  bool isTouching(const Collider2D& other) const;
  // World point inside the collider, as of the last physics step.
  bool overlapPoint(glm::vec2 point) const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // The collider's primitives in its object's space, with the object's scale applied. Returns how
  // many (at most detail::kMaxParts).
  virtual int shapeParts(glm::vec2 scale, detail::ShapeParts& out) const = 0;

private:
  friend class Physics2D;
  detail::ColliderState state_;
};

// Colliders do no per-frame work of their own, so the hook detection finds none.
template <class Self> using Collider2DOf = ComponentOf<Self, Collider2D>;

}  // namespace eng
