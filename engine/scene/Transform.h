#pragma once
// Position, rotation (a quaternion) and scale of an object relative to its parent, and the world
// values derived from them, cached.
//
// The local values change only through the setters, so a change can mark what it invalidates. A
// turn or a new scale flags the transform and its subtree stale, and marking stops at a child
// already stale (a stale transform's subtree is always stale), so repeated writes in one frame cost
// a flag test each, and writing back the value already there marks nothing. A move changes no world
// rotation or scale, only places: it drops the cached places and maps of the transform and of those
// below it, and stops where nothing was cached (a map is only ever worked out from the parent's, so
// below a transform without one there is none). A read from a clean transform returns the cached
// value. A stale one first brings its stale ancestors up to date, parent before child, and works out
// its world rotation and scale (one product each with the parent's); the world position and the maps
// to and from world space are worked out when first asked for, each from the parent's cached one,
// then kept until the next change above. So a child's world position costs one affine map of its
// local position, whatever its depth, and siblings share the parent's maps: a container that scrolls
// each frame costs each of its fruit one product, not a walk to the root, and no rotation at all.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class Object;

// A linear map and an offset: a transform's scale, turn and offset, or several of them composed.
// Most objects of a 2D scene neither turn nor scale (containers, anchors, holders that only move),
// so a map knows when its linear part is the identity, and then neither keeps nor reads it:
// composing with it is a sum.
struct Affine {
  glm::vec3 offset{0.f};
  bool moveOnly = true;  // the linear part is the identity; `linear` holds nothing
  glm::mat3 linear{1.f};

  glm::vec3 apply(const glm::vec3& p) const { return moveOnly ? p + offset : linear * p + offset; }
  glm::mat3 linearPart() const { return moveOnly ? glm::mat3(1.f) : linear; }
  // This map, then outer.
  Affine then(const Affine& outer) const {
    if (outer.moveOnly) return {offset + outer.offset, moveOnly, linear};
    if (moveOnly) return {outer.apply(offset), false, outer.linear};
    return {outer.apply(offset), false, outer.linear * linear};
  }
};

class Transform {
public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& local);
  void setLocalRotation(const glm::quat& local);
  void setLocalScale(const glm::vec3& local);
  void translate(const glm::vec3& byLocal) { setLocalPosition(localPosition_ + byLocal); }  // in the parent's space
  // By a world offset, without a round trip through world coordinates: far from the origin that
  // round trip rounds, and it costs a read and a write of the world position.
  void translateInWorld(const glm::vec3& byWorld);

  glm::vec3 position() const {  // world
    if (stale_) refresh();
    if (!(cached_ & kPosition)) findPosition();
    return position_;
  }
  void setPosition(const glm::vec3& world);
  glm::quat rotation() const {  // world
    if (stale_) refresh();
    return rotation_;
  }
  void setRotation(const glm::quat& world);
  glm::vec3 lossyScale() const {
    if (stale_) refresh();
    return scale_;
  }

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

  // How many times this transform's cached world values were thrown away; lets tests and benches
  // see that a clean read recomputes nothing.
  std::uint32_t refreshes() const { return refreshes_; }

private:
  friend class Object;
  enum Cached : std::uint8_t {
    kPosition = 1,
    kInverseRotation = 2,
    kLocalToWorld = 4,
    kWorldToLocal = 8,
  };

  const Transform* parent() const { return parent_; }
  void markStale();      // this transform and its subtree
  void markMoved();      // only the places and maps of this transform and its subtree
  void refresh() const;  // also works out the world rotation and scale: one product each
  void findPosition() const;
  bool has(Cached c) const {
    if (stale_) refresh();
    return (cached_ & c) != 0;
  }
  const glm::quat& inverseRotation() const;  // of the world rotation
  const Affine& toWorld() const;
  const Affine& fromWorld() const;

  // Laid out by how often the fields are read: first what any read or move touches (parent,
  // owner, local place, flags, world place and rotation), then the world scale and the map to
  // world that children compose with, then the map from world and what changes least.
  const Transform* parent_ = nullptr;  // the owner's parent's, kept by Object
  Object* owner_;
  glm::vec3 localPosition_{0.f};
  bool localMoveOnly_ = true;  // the local rotation is none and the local scale one
  mutable bool stale_ = true;
  mutable std::uint8_t cached_ = 0;  // which of the lazily found world values are current
  mutable std::uint32_t refreshes_ = 0;
  mutable glm::vec3 position_{0.f};
  mutable glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
  mutable glm::vec3 scale_{1.f};
  mutable Affine toWorld_;
  mutable Affine fromWorld_;
  glm::vec3 localScale_{1.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  mutable glm::quat inverseRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace eng
