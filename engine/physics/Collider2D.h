#pragma once
// 2D colliders: the shapes that physics touches, triggers and queries see.
//
// A collider rides on the Rigidbody2D of its object or of its nearest ancestor that has one; with
// none it gets an implicit body of its own that follows its transform (a static collider, in
// Box2D's terms). Its fixtures exist from onEnable to onDisable: switching a collider off, or
// deactivating its object, ends its contacts. A setter marks the collider, and the next physics
// step (or syncTransforms) gives Box2D the new shape, trigger flag or filter, keeping the contacts
// that still touch; a collider nobody changed is not looked at. Its shape is also made again when
// its object's world scale is not the one it was made for.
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
  bool isTrigger() const { return isTrigger_; }
  glm::vec2 offset() const { return offset_; }  // centre in the object's space (scaled with it)
  float density() const { return density_; }    // kg per square unit; counts only with Rigidbody2D::useAutoMass
  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }         // 0: no bounce, 1: elastic
  uint16_t categoryBits() const { return categoryBits_; }  // what this collider is
  uint16_t maskBits() const { return maskBits_; }          // the categories it touches

  void setIsTrigger(bool on) { changeParams(isTrigger_, on); }
  void setOffset(glm::vec2 offset) { changeShape(offset_, offset); }
  void setDensity(float kgPerSquareUnit) { changeParams(density_, kgPerSquareUnit); }
  void setFriction(float friction) { changeParams(friction_, friction); }
  void setBounciness(float bounciness) { changeParams(bounciness_, bounciness); }
  void setCategoryBits(uint16_t bits) { changeParams(categoryBits_, bits); }
  void setMaskBits(uint16_t bits) { changeParams(maskBits_, bits); }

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

protected:
  // For the shapes' own setters.
  template <class T> void changeShape(T& setting, T value) {
    setting = value;
    state_.shapeDirty = true;
  }

private:
  friend class Physics2D;
  template <class T> void changeParams(T& setting, T value) {
    setting = value;
    state_.paramsDirty = true;
  }

  bool isTrigger_ = false;
  glm::vec2 offset_{0.f};
  float density_ = 1.f;
  float friction_ = 0.4f;
  float bounciness_ = 0.f;
  uint16_t categoryBits_ = 0x0001;
  uint16_t maskBits_ = kAllCategories;
  detail::ColliderState state_;
};

// Colliders do no per-frame work of their own, so the hook detection finds none.
template <class Self> using Collider2DOf = ComponentOf<Self, Collider2D>;

}  // namespace eng
