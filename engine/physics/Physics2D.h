#pragma once
// 2D physics on Box2D 2.4, and the integration of the "3D" bodies.
//
// One fixed step (Engine::tick calls step() after the FixedUpdates):
//  1. 3D bodies move their transforms.
//  2. Every registered body is brought up to date with its components: the Rigidbody2D settings and
//     collider shapes and filters whose setters ran (a shape also when its object's world scale is
//     not the one it was made for), and the owner's world transform when it differs from the one
//     last pushed or written back (objects move by their parents, by code and by animation as well
//     as by physics). Each body takes its changes at its own turn in the visit, so Box2D sees them
//     in the same order whoever set them when. Unchanged bodies cost no Box2D call: SetTransform
//     touches the broadphase.
//     A collider without a Rigidbody2D can only ever touch colliders on non-static bodies, so it is
//     moved in Box2D only while it is near one whose filter accepts it, at its new place or, while
//     it is still in Box2D's tree, at its old one; elsewhere it waits, stale, out of the tree
//     (taken out when it becomes stale, put back where it is when it is next moved). A level full
//     of scrolling triggers then costs the broadphase almost nothing, and the tree Box2D searches
//     holds only what is near a body. Where there are many of both, the colliders on non-static
//     bodies are put in a grid each step, so finding what is near one costs a few cells, not a
//     test against every one of them; the answer is the same either way. Queries bring the stale
//     colliders in their area up to date first.
//     Shelved colliders (below) are met here too: each pair that overlaps now is touching.
//  3. The Box2D step. Contacts are only recorded here.
//
// Box2D's broadphase pays for every moving fixture with a search of a tree that deepens, and
// degrades, as the world grows. A collider on a non-static body that can only ever be in trigger
// pairs needs nothing of Box2D but the overlap test: a trigger, or a solid collider whose mask
// takes in no category that any solid collider has. Such a collider is shelved: its fixtures sit on
// a body Box2D never simulates (which keeps their shapes for the queries and the mass), and in
// step 2 physics finds what overlaps it, through the same grid as above, with Box2D's own test on
// the shapes where they stand when the step begins, as Box2D's contacts would. When a solid
// collider of a category in its mask appears, a solid shelved collider goes back on its body before
// the step, and a touching pair goes on as one contact across the move.
//  4. Bodies Box2D moved write their world position and Z rotation back to their transforms.
//  5. The contacts of the step are dispatched: all begins, then all stays, then all ends.
//
// Contacts are counted per collider pair, not per fixture: a capsule's three fixtures give one
// enter and one exit. A pair that begins gets its enter and its first stay in the same step, and a
// stay in every later step while it touches. Contacts that end outside the step (a collider
// switched off, a body removed or changed) are buffered for the next dispatch; a pair that ends and
// touches again before that dispatch simply goes on. A collider that is destroyed hands its exits
// to the other sides at once, while it can still be read: its memory goes at the end of the frame,
// before any later dispatch. Contacts reach every component of the collider's object (disabled
// ones included, destroyed ones and inactive objects not), then those of the Rigidbody2D's object
// when the collider sits on a child of it. Two colliders without a Rigidbody2D never touch.
//
// Order is stable: bodies are visited in registration order, begins and ends in the order Box2D
// reported them, stays by pair slot; nothing is keyed by pointer. The simulation is discrete
// (continuous collision is off), and Box2D caps a step's travel at 2 units.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsState.h"
#include "engine/physics/ProbeGrid.h"
#include "engine/scene/Ref.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;
struct b2Transform;

namespace eng {

class Collider2D;
class Rigidbody2D;
class Rigidbody;
class Object;
struct Collision2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.f};
  glm::vec2 normal{0.f};
  float distance = 0.f;
  float fraction = 0.f;  // of the ray's length
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
  Physics2D();
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  static Physics2D* current() { return current_; }

  // One fixed step: see the note at the top.
  void step(double dt);

  glm::vec2 gravity() const;
  void setGravity(glm::vec2 g);           // default (0, -9.81)
  glm::vec3 gravity3D{0.f, -9.81f, 0.f};  // for Rigidbody
  int velocityIterations = 8;
  int positionIterations = 3;

  // Pushes transforms and collider changes to Box2D now (step() does it anyway), for queries made
  // between steps that must see objects where they are.
  void syncTransforms();

  // Queries see triggers too; `mask` is matched against the colliders' categoryBits. They return the
  // first collider found, in Box2D's (deterministic) order; the raycast returns the nearest hit.
  Collider2D* overlapPoint(glm::vec2 point, uint16_t mask = 0xFFFF) const;
  Collider2D* overlapCircle(glm::vec2 center, float radius, uint16_t mask = 0xFFFF) const;
  RaycastHit2D raycast(glm::vec2 origin, glm::vec2 direction, float distance = INFINITY, uint16_t mask = 0xFFFF) const;

  size_t bodyCount() const { return rigid_.size() + loose_.size(); }
  size_t touchingPairCount() const;

  // How often a body's settings were applied and a collider's shape or filter looked at again,
  // since the service began: what the dirty marks save shows here (tests, benchmarks).
  struct Counters {
    uint64_t configsApplied = 0;
    uint64_t collidersRefreshed = 0;
  };
  const Counters& counters() const { return counters_; }

private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend class Rigidbody;
  struct Listener;

  enum class Phase : uint8_t { Enter, Stay, Exit };

  struct Pair {
    Collider2D* a = nullptr;  // a's id index is the lower one
    Collider2D* b = nullptr;
    ObjectRef bodyObjectA;  // the Rigidbody2D's object when it is not the collider's own
    ObjectRef bodyObjectB;
    glm::vec2 impact{0.f};  // b's velocity minus a's when they met, before the solver stopped them
    uint32_t generation = 0;
    int touching = 0;  // fixture contacts touching
    bool used = false;
    bool trigger = false;
    bool beginPending = false;
    bool endPending = false;
    bool announced = false;  // the enter was dispatched, so an exit is owed
    bool own = false;        // found by physics (a shelved collider's), not by Box2D
    uint32_t seen = 0;       // own pairs: the step that last found them overlapping
  };
  struct PairRef {
    uint32_t slot;
    uint32_t generation;
  };

  // Components' lifecycle.
  void attach(Collider2D& c);
  void detach(Collider2D& c);
  void forget(Collider2D& c);
  void attach(Rigidbody2D& rb);
  void detach(Rigidbody2D& rb);
  void attach(Rigidbody& rb);
  void detach(Rigidbody& rb);
  // Applies a Rigidbody2D's changed fields now (before a force or an impulse acts on the body).
  void applyNow(Rigidbody2D& rb);
  bool isTouching(const Collider2D& a, const Collider2D& b) const;

  detail::Body& ensureBody(Rigidbody2D& rb);
  Rigidbody2D* bodyFor(const Collider2D& c) const;
  void addBody(detail::Body& b);
  void removeBody(detail::Body& b);
  void applyConfig(Rigidbody2D& rb, bool force);
  void applyVelocity(Rigidbody2D& rb);
  void updateMass(detail::Body& b);
  int partsInBody(const Collider2D& c, const detail::Body& b, detail::ShapeParts& out) const;
  void createFixtures(Collider2D& c);
  void destroyFixtures(Collider2D& c);
  // Whether the collider's shape or filter changed in Box2D; the mass and broadphase boxes are the
  // caller's to update.
  bool refreshFixtures(Collider2D& c);
  bool applyColliderChanges(Collider2D& c, bool onChild);

  // Shelving: where a collider's fixtures go, and what that depends on.
  bool shouldShelve(const Collider2D& c) const;
  b2Body* shelfOf(detail::Body& b);
  void countSolid(const detail::FixtureParams& params, int change);
  bool reshelve(detail::Body& b, bool onlyUnshelve);
  void reshelveAll();
  void endOwnPairs(Collider2D& c);
  void setMassFromParts(detail::Body& b);
  // Contacts of shelved colliders, found in the step.
  // Every probe whose box may overlap lo..hi (some more than once), or every probe.
  template <class Fn> void probesNear(glm::vec2 lo, glm::vec2 hi, Fn&& visit) const;
  void senseBodies();
  void senseTouch(Collider2D& x, Collider2D& y);
  void endUnsensed();

  void integrate3D(float h);
  void syncBody(detail::Body& b, float h, bool stepping);
  void gatherProbes();
  void syncLoose(detail::Body& b, bool always);
  void pushStaleNear(glm::vec2 lo, glm::vec2 hi) const;
  // Shelved fixtures of simulated bodies with their bodies' transforms, until `fn` returns false.
  template <class Fn> void forEachShelved(Fn&& fn) const;
  void pushStale(detail::Body& b) const;
  void writeBack();

  void touch(b2Contact* contact, bool begin);
  uint32_t findPair(const Collider2D& a, const Collider2D& b) const;
  uint32_t newPair(Collider2D& a, Collider2D& b, bool trigger);
  void releasePair(uint32_t slot);
  Pair* pairAt(PairRef ref);
  void dispatch();
  // `impact`: the relative velocity to report instead of the current one (an enter's).
  void deliver(Collider2D& self, Collider2D& other, const ObjectRef& bodyObject, Phase phase, bool trigger,
               const glm::vec2* impact = nullptr);
  void fillCollision(Collision2D& out, Collider2D& self, Collider2D& other, bool withContacts) const;

  static Physics2D* current_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<b2World> world_;
  // Where colliders on non-static bodies are, with their filters, for the implicit bodies to check.
  // Shelved colliders' boxes are exact; the others' are widened by the margin that brings waiting
  // colliders into Box2D.
  struct Probe {
    glm::vec2 lo, hi;
    uint16_t category, mask;
    b2Body* body;
    Collider2D* collider;
    bool sensor;
    bool shelved;
  };

  std::vector<detail::Body*> rigid_;  // Rigidbody2Ds' bodies
  std::vector<detail::Body*> loose_;  // implicit bodies of colliders without one
  std::vector<Probe> probes_;
  glm::vec2 probesLo_{0.f}, probesHi_{0.f};  // a box round them all; empty (lo above hi) when there are none
  detail::ProbeGrid probeGrid_;
  bool probesInGrid_ = false;
  size_t shelvedProbes_ = 0;
  std::vector<Collider2D*> statics_;  // colliders on static Rigidbody2Ds, for the shelved to meet
  // Solid colliders by category bit, and the bits that have any: what a solid collider's mask is
  // checked against. The epoch moves when the bits change, and every body's colliders are placed again.
  std::array<uint32_t, 16> solidCount_{};
  uint16_t solidBits_ = 0;
  uint32_t shelfEpoch_ = 1;
  uint32_t stepStamp_ = 0;
  std::vector<PairRef> ownTouching_, ownTouchingNow_;  // own pairs touching after the last step, and now
  std::vector<Rigidbody*> bodies3D_;
  std::vector<Pair> pairs_;
  std::vector<uint32_t> freePairs_;
  std::vector<PairRef> begins_, ends_;
  std::vector<PairRef> beginsNow_, endsNow_;
  Counters counters_;
};

}  // namespace eng
