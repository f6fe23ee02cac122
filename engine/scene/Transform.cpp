/*
 * Turns writes of local values into marks on the subtree, and reads of world values into just the
 * work needed to bring them up to date. The world-space setters convert their argument into the
 * parent's space and finish in a local setter, where the marking starts. Reads settle staleness
 * before testing a bit of cached_, then derive what is absent from the parent's map, which can
 * recurse up to the root. Const reads therefore write the mutable caches, here and in ancestors.
 */
#include "engine/scene/Transform.h"

#include <cstring>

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

// Exact on purpose: a quaternion of w = -1, though no turn either, or one off by rounding counts
// as turning, which costs only the general path.
bool turnsOrScales(const glm::quat& r, const glm::vec3& s) {
  return !(r.w == 1.f && r.x == 0.f && r.y == 0.f && r.z == 0.f && s == glm::vec3(1.f));
}
}  // namespace

void Transform::setLocalPosition(const glm::vec3& local) {
  if (sameBits(local, localPosition_)) return;
  localPosition_ = local;
  markMoved();
}

void Transform::setLocalRotation(const glm::quat& local) {
  if (sameBits(local, localRotation_)) return;
  localRotation_ = local;
  // Depends on both rotation and scale, so each of the two setters works it out again; toWorld and
  // fromWorld choose their short path by it.
  localMoveOnly_ = !turnsOrScales(localRotation_, localScale_);
  markStale();
}

void Transform::setLocalScale(const glm::vec3& local) {
  if (sameBits(local, localScale_)) return;
  localScale_ = local;
  localMoveOnly_ = !turnsOrScales(localRotation_, localScale_);
  markStale();
}

void Transform::markStale() {
  if (stale_) return;
  stale_ = true;
  for (Object* child : owner_->children()) child->transform.markStale();
}

void Transform::markMoved() {
  if (stale_) return;  // everything cached here and below is out of date already
  // The inverse rotation is left out: a move cannot change it, so its bit stays set.
  constexpr std::uint8_t kPlacement = kPosition | kLocalToWorld | kWorldToLocal;
  if (!(cached_ & kPlacement)) return;
  // Only a map of this one can have given those below theirs.
  const bool mapped = (cached_ & (kLocalToWorld | kWorldToLocal)) != 0;
  cached_ &= ~kPlacement;
  ++refreshes_;
  if (mapped)
    for (Object* child : owner_->children()) child->transform.markMoved();
}

void Transform::refresh() const {
  // Parent first: a clean transform never has a stale ancestor, which is what lets markStale stop.
  const Transform* p = parent();
  if (p && p->stale_) p->refresh();
  rotation_ = p ? p->rotation_ * localRotation_ : localRotation_;
  // Multiplied axis by axis, ignoring any turn between the two scales; the maps carry the exact
  // combination.
  scale_ = p ? p->scale_ * localScale_ : localScale_;
  stale_ = false;
  // markStale leaves these bits as they were, so they must be dropped here, before has() or
  // position() tests one.
  cached_ = 0;
  ++refreshes_;
}

namespace {
// A zero scale has no inverse; such an axis maps back unscaled rather than to infinity.
float invertible(float s) { return s == 0.f ? 1.f : s; }

glm::mat4 asMatrix(const Affine& a) {
  glm::mat4 m(a.linearPart());
  m[3] = glm::vec4(a.offset, 1.f);
  return m;
}

}  // namespace

const Affine& Transform::toWorld() const {
  if (!has(kLocalToWorld)) {
    const Transform* p = parent();
    if (localMoveOnly_) {
      // The parent's map, moved: the same sums as composing with an identity, without building one.
      if (p) {
        const Affine& outer = p->toWorld();
        if (outer.moveOnly) {
          toWorld_.offset = localPosition_ + outer.offset;
        } else {
          toWorld_.offset = outer.apply(localPosition_);
          toWorld_.linear = outer.linear;
        }
        toWorld_.moveOnly = outer.moveOnly;
      } else {
        toWorld_.offset = localPosition_;
        toWorld_.moveOnly = true;
      }
    } else {
      Affine local{localPosition_, false, glm::mat3_cast(localRotation_)};
      // Scales the columns, so a point is scaled first and turned second.
      for (int axis = 0; axis < 3; ++axis) local.linear[axis] *= localScale_[axis];
      toWorld_ = p ? local.then(p->toWorld()) : local;
    }
    cached_ |= kLocalToWorld;
  }
  return toWorld_;
}

const Affine& Transform::fromWorld() const {
  if (!has(kWorldToLocal)) {
    const Transform* p = parent();
    if (localMoveOnly_ && p) {
      const Affine& inner = p->fromWorld();
      // Undoes the parent, then this move: with the parent at x = 10 and a local x of 3, the
      // offset is -13, and world 15 maps to 2.
      fromWorld_.offset = inner.offset + -localPosition_;
      fromWorld_.moveOnly = inner.moveOnly;
      if (!inner.moveOnly) fromWorld_.linear = inner.linear;
      cached_ |= kWorldToLocal;
      return fromWorld_;
    }
    Affine local{-localPosition_, true};
    if (!localMoveOnly_) {
      const glm::vec3 scale(invertible(localScale_.x), invertible(localScale_.y), invertible(localScale_.z));
      local.linear = glm::mat3_cast(glm::inverse(localRotation_));
      // Dividing each column by the whole vector divides row i by scale i, so the scale is undone
      // after the turn.
      for (int column = 0; column < 3; ++column) local.linear[column] /= scale;
      // For x scale 2, position 3 and no turn, linear is 0.5 and the offset -1.5: world 7 maps to
      // 2, and 2 * 2 + 3 is 7 again.
      local.offset = -(local.linear * localPosition_);
      local.moveOnly = false;
    }
    fromWorld_ = p ? p->fromWorld().then(local) : local;
    cached_ |= kWorldToLocal;
  }
  return fromWorld_;
}

glm::mat4 Transform::localToWorld() const { return asMatrix(toWorld()); }
glm::mat4 Transform::worldToLocal() const { return asMatrix(fromWorld()); }

void Transform::findPosition() const {
  const Transform* p = parent();
  // Going through the parent's toWorld() also caches that map, which markMoved relies on: a child
  // holding a position implies a parent holding a map.
  position_ = p ? p->toWorld().apply(localPosition_) : localPosition_;
  cached_ |= kPosition;
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->fromWorld().apply(world) : world);
}

void Transform::translateInWorld(const glm::vec3& byWorld) {
  const Transform* p = parent();
  if (!p) {
    setLocalPosition(localPosition_ + byWorld);
    return;
  }
  // An offset is a direction: only the linear part of the map into the parent's space applies.
  const Affine& in = p->fromWorld();
  // Under a parent turned 90 degrees about z and scaled by 2, a world offset of (0, 2, 0) becomes
  // (1, 0, 0) here.
  setLocalPosition(localPosition_ + (in.moveOnly ? byWorld : in.linear * byWorld));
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
  // World is parent times local, so the inverse goes on the left: under a parent at 30 degrees, a
  // wanted 90 is stored as 60.
  setLocalRotation(p ? p->inverseRotation() * world : world);
}

float Transform::angleZ() const {
  const glm::vec3 r = rotation() * glm::vec3(1.f, 0.f, 0.f);
  // Measured from where the x axis ends up, so the result lies within -180 to 180: a turn of 270
  // reads as -90.
  return glm::degrees(std::atan2(r.y, r.x));
}

// Replaces the whole world rotation, so a tilt about x or y is lost.
void Transform::setAngleZ(float degrees) { setRotation(glm::angleAxis(glm::radians(degrees), kAxisZ)); }

float Transform::localAngleZ() const {
  const glm::vec3 r = localRotation_ * glm::vec3(1.f, 0.f, 0.f);
  return glm::degrees(std::atan2(r.y, r.x));
}

void Transform::setLocalAngleZ(float degrees) { setLocalRotation(glm::angleAxis(glm::radians(degrees), kAxisZ)); }

void Transform::rotateZ(float degrees) {
  // Normalised because rounding in repeated small turns would otherwise let the quaternion drift
  // from unit length.
  setLocalRotation(glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), kAxisZ)));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const { return toWorld().apply(local); }
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const { return fromWorld().apply(world); }

glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.f, 1.f, 0.f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.f, 0.f, 0.f); }

}  // namespace eng
