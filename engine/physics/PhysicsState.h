#pragma once
// Bookkeeping that ties the physics components to Box2D. The components own it, Physics2D runs it,
// game code never touches it. A copy starts empty (the copy constructors below do not copy), so a
// copy made from a template gets its own bodies and fixtures when it wakes.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class b2Body;
class b2Fixture;

namespace eng {

class Object;
class Collider2D;
class Rigidbody2D;
class Physics2D;

namespace detail {

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

// An object's world placement as physics reads it. Compared bit for bit with the last one pushed,
// so that an object nobody moved costs no Box2D call.
struct Pose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale{1.f};
};

// One Box2D primitive of a collider, in the space of the body it rides on.
struct ShapePart {
  enum Kind : uint8_t { Circle, Box };
  Kind kind = Circle;
  glm::vec2 center{0.f};
  glm::vec2 half{0.f};  // box half extents
  float radius = 0.f;   // circle
  float angle = 0.f;    // box rotation in the body, radians

  friend bool operator==(const ShapePart& a, const ShapePart& b) {
    return a.kind == b.kind && a.center == b.center && a.half == b.half && a.radius == b.radius && a.angle == b.angle;
  }
};
inline constexpr int kMaxParts = 3;  // a capsule: one box and two circles
using ShapeParts = std::array<ShapePart, kMaxParts>;

struct FixtureParams {
  bool sensor = false;
  float density = 0.f;
  float friction = 0.f;
  float restitution = 0.f;
  uint16_t category = 0;
  uint16_t mask = 0;
  friend bool operator==(const FixtureParams&, const FixtureParams&) = default;
};

// One Box2D body: a Rigidbody2D's, or the implicit one of a collider that has none.
struct Body {
  Body() = default;
  Body(const Body&) {}
  Body& operator=(const Body&) = delete;

  b2Body* b2 = nullptr;
  // Rigidbody2Ds' bodies: a body Box2D never simulates, holding the fixtures of the colliders that
  // are kept out of Box2D's broadphase (see Physics2D); made on first need.
  b2Body* shelf = nullptr;
  Object* owner = nullptr;    // whose transform places the body
  Rigidbody2D* rb = nullptr;  // null for an implicit body
  std::vector<Collider2D*> colliders;
  Pose synced;                // the owner's pose when we last pushed it or wrote it back
  Pose latest;                // the owner's pose at the last step, pushed or not
  glm::vec2 b2Position{0.f};  // where Box2D has the body
  float b2Angle = 0.f;
  float extent = 0.f;       // implicit bodies: how far the fixtures reach from the origin
  uint32_t slot = kNoSlot;  // index in Physics2D's list of its kind
  uint32_t shelfEpoch = 0;  // Physics2D's shelf epoch when its colliders' places were last decided
  bool solid = false;       // a simulated dynamic body: the solver may push it
  bool stale = false;       // implicit bodies: Box2D still has an older placement
};

struct ColliderState {
  ColliderState() = default;
  ColliderState(const ColliderState&) {}
  ColliderState& operator=(const ColliderState&) = delete;

  Physics2D* physics = nullptr;  // compared, never followed: the service is reached through current()
  Body* body = nullptr;          // the body the fixtures are on, or null while detached
  Body own;                      // the implicit body, used when no Rigidbody2D is found
  std::array<b2Fixture*, kMaxParts> fixtures{};
  ShapeParts parts{};  // as last given to Box2D
  int partCount = 0;
  FixtureParams params;
  glm::vec2 scaleMadeFor{0.f};  // the object's world scale the parts were made for
  bool shapeDirty = false;      // a shape setter ran since the parts were made
  bool paramsDirty = false;     // a trigger, material or filter setter ran since params were given
  bool shelved = false;         // its fixtures are on the body's shelf: physics finds its contacts itself
  std::vector<uint32_t> pairs;  // contact pairs this collider is in (slots in Physics2D)
};

}  // namespace detail
}  // namespace eng
