#include "engine/scene/Transform.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Object.h"

namespace eng {

namespace {
constexpr glm::vec3 kAxisZ{0.f, 0.f, 1.f};

// Bit for bit, so writing back the value already there marks nothing, while a zero's sign or a
// NaN's payload still counts as a change.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const Transform* Transform::parent() const {
  const Object* p = owner_->parent();
  return p ? &p->transform : nullptr;
}

void Transform::setLocalPosition(const glm::vec3& local) {
  if (sameBits(local, localPosition_)) return;
  localPosition_ = local;
  markStale();
}

void Transform::setLocalRotation(const glm::quat& local) {
  if (sameBits(local, localRotation_)) return;
  localRotation_ = local;
  inverseLocalKept_ = false;
  markStale();
}

void Transform::setLocalScale(const glm::vec3& local) {
  if (sameBits(local, localScale_)) return;
  localScale_ = local;
  markStale();
}

void Transform::markStale() {
  if (stale_) return;
  stale_ = true;
  for (Object* child : owner_->children()) child->transform.markStale();
}

void Transform::refresh() const {
  // Parent first: a clean transform never has a stale ancestor, which is what lets markStale stop.
  const Transform* p = parent();
  if (p && p->stale_) p->refresh();
  rotation_ = p ? p->rotation_ * localRotation_ : localRotation_;
  scale_ = p ? p->scale_ * localScale_ : localScale_;
  stale_ = false;
  cached_ = 0;
  ++refreshes_;
}

const glm::quat& Transform::inverseLocalRotation() const {
  if (!inverseLocalKept_) {
    inverseLocal_ = glm::inverse(localRotation_);
    inverseLocalKept_ = true;
  }
  return inverseLocal_;
}

glm::mat4 Transform::localToWorld() const {
  if (!has(kLocalToWorld)) {
    const glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(glm::mat4(1.f), localScale_);
    const Transform* p = parent();
    localToWorld_ = p ? p->localToWorld() * m : m;
    cached_ |= kLocalToWorld;
  }
  return localToWorld_;
}

glm::mat4 Transform::worldToLocal() const {
  if (!has(kWorldToLocal)) {
    worldToLocal_ = glm::inverse(localToWorld());
    cached_ |= kWorldToLocal;
  }
  return worldToLocal_;
}

void Transform::findPosition() const {
  // The walk up the parents, each one's scale, turn and offset in turn, as transformPoint does.
  glm::vec3 p = localPosition_;
  for (const Object* a = owner_->parent(); a; a = a->parent()) {
    const Transform& t = a->transform;
    p = t.localRotation_ * (p * t.localScale_) + t.localPosition_;
  }
  position_ = p;
  cached_ |= kPosition;
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

const glm::quat& Transform::inverseRotation() const {
  if (!has(kInverseRotation)) {
    inverseRotation_ = glm::inverse(rotation());
    cached_ |= kInverseRotation;
  }
  return inverseRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parent();
  setLocalRotation(p ? p->inverseRotation() * world : world);
}

float Transform::angleZ() const {
  const glm::vec3 r = rotation() * glm::vec3(1.f, 0.f, 0.f);
  return glm::degrees(std::atan2(r.y, r.x));
}

void Transform::setAngleZ(float degrees) { setRotation(glm::angleAxis(glm::radians(degrees), kAxisZ)); }

float Transform::localAngleZ() const {
  const glm::vec3 r = localRotation_ * glm::vec3(1.f, 0.f, 0.f);
  return glm::degrees(std::atan2(r.y, r.x));
}

void Transform::setLocalAngleZ(float degrees) { setLocalRotation(glm::angleAxis(glm::radians(degrees), kAxisZ)); }

void Transform::rotateZ(float degrees) {
  setLocalRotation(glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), kAxisZ)));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  // Scale, rotate, translate, then the same for every parent: cheaper than building matrices.
  glm::vec3 p = local;
  for (const Transform* t = this; t; t = t->parent()) p = t->localRotation_ * (p * t->localScale_) + t->localPosition_;
  return p;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  glm::vec3 p = world;
  if (const Transform* parent = this->parent()) p = parent->inverseTransformPoint(world);
  const glm::vec3 s = glm::vec3(localScale_.x == 0.f ? 1.f : localScale_.x, localScale_.y == 0.f ? 1.f : localScale_.y,
                                localScale_.z == 0.f ? 1.f : localScale_.z);
  return (inverseLocalRotation() * (p - localPosition_)) / s;
}

glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.f, 1.f, 0.f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.f, 0.f, 0.f); }

}  // namespace eng
