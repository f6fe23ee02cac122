#include "engine/scene/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Object.h"

namespace eng {

namespace {
const Transform* parentOf(const Object& o) { return o.parent() ? &o.parent()->transform : nullptr; }
constexpr glm::vec3 kAxisZ{0.f, 0.f, 1.f};
}  // namespace

const glm::quat& Transform::inverseLocalRotation() const {
  // Bit for bit, so a NaN or a zero's sign still counts as a change.
  if (std::memcmp(&inverseOf_, &localRotation, sizeof(glm::quat)) != 0) {
    inverseOf_ = localRotation;
    inverse_ = glm::inverse(localRotation);
  }
  return inverse_;
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition) * glm::mat4_cast(localRotation) *
                glm::scale(glm::mat4(1.f), localScale);
  if (const Transform* p = parentOf(*owner_)) return p->localToWorld() * m;
  return m;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
  if (const Transform* p = parentOf(*owner_)) return p->transformPoint(localPosition);
  return localPosition;
}

void Transform::setPosition(const glm::vec3& world) {
  if (const Transform* p = parentOf(*owner_)) {
    localPosition = p->inverseTransformPoint(world);
  } else {
    localPosition = world;
  }
}

glm::quat Transform::rotation() const {
  if (const Transform* p = parentOf(*owner_)) return p->rotation() * localRotation;
  return localRotation;
}

void Transform::setRotation(const glm::quat& world) {
  if (const Transform* p = parentOf(*owner_)) {
    localRotation = glm::inverse(p->rotation()) * world;
  } else {
    localRotation = world;
  }
}

glm::vec3 Transform::lossyScale() const {
  if (const Transform* p = parentOf(*owner_)) return p->lossyScale() * localScale;
  return localScale;
}

float Transform::angleZ() const {
  const glm::vec3 r = rotation() * glm::vec3(1.f, 0.f, 0.f);
  return glm::degrees(std::atan2(r.y, r.x));
}

void Transform::setAngleZ(float degrees) { setRotation(glm::angleAxis(glm::radians(degrees), kAxisZ)); }

float Transform::localAngleZ() const {
  const glm::vec3 r = localRotation * glm::vec3(1.f, 0.f, 0.f);
  return glm::degrees(std::atan2(r.y, r.x));
}

void Transform::setLocalAngleZ(float degrees) { localRotation = glm::angleAxis(glm::radians(degrees), kAxisZ); }

void Transform::rotateZ(float degrees) {
  localRotation = glm::normalize(localRotation * glm::angleAxis(glm::radians(degrees), kAxisZ));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  // Scale, rotate, translate, then the same for every parent: cheaper than building matrices.
  glm::vec3 p = localRotation * (local * localScale) + localPosition;
  if (const Transform* parent = parentOf(*owner_)) return parent->transformPoint(p);
  return p;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  glm::vec3 p = world;
  if (const Transform* parent = parentOf(*owner_)) p = parent->inverseTransformPoint(world);
  const glm::vec3 s = glm::vec3(localScale.x == 0.f ? 1.f : localScale.x, localScale.y == 0.f ? 1.f : localScale.y,
                                localScale.z == 0.f ? 1.f : localScale.z);
  return (inverseLocalRotation() * (p - localPosition)) / s;
}

glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.f, 1.f, 0.f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.f, 0.f, 0.f); }

}  // namespace eng
