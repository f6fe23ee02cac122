#pragma once
// Position, rotation (a quaternion) and scale of an object relative to its parent. World values
// are derived by walking up the parents: trees are shallow and most reads are local.
//
// The local values are plain fields that components write, and hold references to, so a write
// cannot mark anything. A cache of world values would have to compare every ancestor's fields on
// each read; measured on the fruit workload, where every fruit's parent moves every frame, that
// cost more than the walk it saves. What is kept is the inverse of each local rotation (undoing a
// parent's turn in setPosition and setRotation needs a division per quaternion): it depends on one
// field of one transform, so checking it is one compare.
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class Object;

class Transform {
public:
  explicit Transform(Object& owner) : owner_(&owner) {}

  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};

  glm::vec3 position() const;  // world
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const;  // world
  void setRotation(const glm::quat& world);
  glm::vec3 lossyScale() const;

  // Rotation about the screen axis, in degrees, as a 2D game thinks of it.
  float angleZ() const;
  void setAngleZ(float degrees);
  void setLocalAngleZ(float degrees);
  float localAngleZ() const;
  void rotateZ(float degrees);  // about the local axis

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 up() const;
  glm::vec3 right() const;

  Object& object() const { return *owner_; }

private:
  friend class Object;
  const glm::quat& inverseLocalRotation() const;

  Object* owner_;
  static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();  // matches no rotation
  mutable glm::quat inverseOf_{kUnset, kUnset, kUnset, kUnset};               // what inverse_ inverts
  mutable glm::quat inverse_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace eng
