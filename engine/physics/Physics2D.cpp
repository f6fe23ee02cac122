#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"

// Box2D times every phase of its step, and every island's solve, for its profile: dozens of reads
// of the wall clock a step, measured at a sixth of a busy level's frame. Nothing reads
// that profile, so the clock it uses does nothing here; a program's own definitions take the place
// of the shared library's when it loads. (They live in this file because the linker takes an
// object from the engine's archive only for a symbol the program itself needs.) A caller of
// b2World::GetProfile would read zeros.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.f; }

namespace eng {

Physics2D* Physics2D::current_ = nullptr;

namespace {

// Heavy enough that no dynamic body moves a kinematic one, light enough for float arithmetic.
constexpr float kKinematicMass = 1e9f;
// How near a collider without a body must come to a body's collider to be moved in Box2D. Contacts
// need real overlap at the start of a step, so any margin works; a wider one keeps colliders in
// place a little longer.
constexpr float kNearMargin = 0.25f;
// Probes times colliders without a body above which the probes are put in a grid.
constexpr size_t kPairsWithoutGrid = 2048;

b2Vec2 toB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 toGlm(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
detail::Body* bodyOf(b2Body* b) { return reinterpret_cast<detail::Body*>(b->GetUserData().pointer); }

float angleOf(const glm::quat& q) {
  const glm::vec3 x = q * glm::vec3(1.f, 0.f, 0.f);
  return std::atan2(x.y, x.x);
}

glm::vec2 rotate(glm::vec2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The owner's world placement, as its transform keeps it: an object whose ancestors did not move
// since the last read costs no walk up the parents.
detail::Pose worldPose(const Object& o) {
  const Transform& t = o.transform;
  return {t.position(), t.rotation(), t.lossyScale()};
}

// Position in the plane and rotation; z and scale do not move a body.
bool samePlacement(const detail::Pose& a, const detail::Pose& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.rotation == b.rotation;
}

bool overlaps(glm::vec2 lo, glm::vec2 hi, glm::vec2 lo2, glm::vec2 hi2) {
  return lo.x <= hi2.x && lo2.x <= hi.x && lo.y <= hi2.y && lo2.y <= hi.y;
}

// How far the parts reach from the body origin, in any direction.
float extentOf(const detail::ShapeParts& parts, int n) {
  float e = 0.f;
  for (int i = 0; i < n; ++i) {
    const detail::ShapePart& p = parts[i];
    const float r = p.kind == detail::ShapePart::Circle ? p.radius : glm::length(p.half) + b2_polygonRadius;
    e = std::max(e, glm::length(p.center) + r);
  }
  return e;
}

detail::FixtureParams paramsOf(const Collider2D& c) {
  return {c.isTrigger(), std::max(c.density(), 0.f), std::max(c.friction(), 0.f), std::max(c.bounciness(), 0.f),
          c.categoryBits(), c.maskBits()};
}

void writeShape(b2Fixture* f, const detail::ShapePart& part) {
  if (part.kind == detail::ShapePart::Circle) {
    auto* circle = static_cast<b2CircleShape*>(f->GetShape());
    circle->m_p = toB2(part.center);
    circle->m_radius = part.radius;
  } else {
    static_cast<b2PolygonShape*>(f->GetShape())->SetAsBox(part.half.x, part.half.y, toB2(part.center), part.angle);
  }
}

// Box2D's own test for a trigger contact, on every pair of the two colliders' parts.
bool partsOverlap(const detail::ColliderState& a, const b2Transform& xa, const detail::ColliderState& b,
                  const b2Transform& xb) {
  for (int i = 0; i < a.partCount; ++i)
    for (int j = 0; j < b.partCount; ++j)
      if (b2TestOverlap(a.fixtures[i]->GetShape(), 0, b.fixtures[j]->GetShape(), 0, xa, xb)) return true;
  return false;
}

b2AABB boxOf(const detail::ColliderState& s, const b2Transform& xf) {
  b2AABB box;
  s.fixtures[0]->GetShape()->ComputeAABB(&box, xf, 0);
  for (int i = 1; i < s.partCount; ++i) {
    b2AABB part;
    s.fixtures[i]->GetShape()->ComputeAABB(&part, xf, 0);
    box.Combine(part);
  }
  return box;
}

// The components of an object that contacts reach, taken before the first call: hooks may add or
// destroy components.
template <class Fn>
void forEachReceiver(Object& o, Fn&& fn) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  const Object::ComponentList& live = o.components();
  std::array<Component*, 16> small;
  std::vector<Component*> large;
  Component** list = small.data();
  const size_t n = live.size();
  if (n > small.size()) {
    large.assign(live.begin(), live.end());
    list = large.data();
  } else {
    std::copy(live.begin(), live.end(), small.begin());
  }
  for (size_t i = 0; i < n; ++i)
    if (!list[i]->destroyed()) fn(*list[i]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Box2D's callbacks, from inside the step (and from DestroyFixture/DestroyBody/SetType outside it).

struct Physics2D::Listener final : b2ContactListener {
  explicit Listener(Physics2D& p) : physics(p) {}
  void BeginContact(b2Contact* c) override { physics.touch(c, true); }
  void EndContact(b2Contact* c) override { physics.touch(c, false); }
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    // Kinematic bodies are Box2D dynamic bodies so that their contacts with static colliders are
    // reported; only a real dynamic body may be pushed.
    if (!bodyOf(c->GetFixtureA()->GetBody())->solid && !bodyOf(c->GetFixtureB()->GetBody())->solid)
      c->SetEnabled(false);
  }
  Physics2D& physics;
};

Physics2D::Physics2D()
    : listener_(std::make_unique<Listener>(*this)), world_(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))) {
  world_->SetContactListener(listener_.get());
  world_->SetContinuousPhysics(false);
  current_ = this;
}

Physics2D::~Physics2D() {
  // Components may outlive the service (objects kept across loads go after it): leave them
  // detached, with nothing pointing into Box2D. Box2D frees its bodies without callbacks.
  for (Pair& p : pairs_)
    if (p.used) {
      p.a->state_.pairs.clear();
      p.b->state_.pairs.clear();
    }
  std::vector<detail::Body*> all(rigid_);
  all.insert(all.end(), loose_.begin(), loose_.end());
  for (detail::Body* b : all) {
    for (Collider2D* c : b->colliders) {
      detail::ColliderState& s = c->state_;
      s.body = nullptr;
      s.fixtures.fill(nullptr);
      s.partCount = 0;
      s.physics = nullptr;
      s.own.b2 = nullptr;
      s.own.slot = detail::kNoSlot;
      s.own.colliders.clear();
    }
    if (b->rb) {
      b->rb->state_.physics = nullptr;
      b->rb->state_.body.b2 = nullptr;
      b->rb->state_.body.shelf = nullptr;
      b->rb->state_.body.slot = detail::kNoSlot;
      b->rb->state_.body.colliders.clear();
    }
  }
  for (Rigidbody* r : bodies3D_) {
    r->state_.slot = detail::kNoSlot;
    r->state_.physics = nullptr;
  }
  world_->SetContactListener(nullptr);
  world_.reset();
  if (current_ == this) current_ = nullptr;
}

glm::vec2 Physics2D::gravity() const { return toGlm(world_->GetGravity()); }
void Physics2D::setGravity(glm::vec2 g) { world_->SetGravity(toB2(g)); }

// ---------------------------------------------------------------------------------------------
// The step

void Physics2D::step(double dt) {
  const float h = float(dt);
  if (h <= 0.f) return;
  ++stepStamp_;
  integrate3D(h);
  const uint32_t epoch = shelfEpoch_;
  for (detail::Body* b : rigid_) syncBody(*b, h, true);
  gatherProbes();
  senseBodies();
  for (detail::Body* b : loose_) syncLoose(*b, false);
  endUnsensed();
  // A change made in this step's visits may want a shelved collider back on its body: Box2D must
  // have it before the step to solve its collisions.
  if (shelfEpoch_ != epoch) reshelveAll();
  world_->Step(h, velocityIterations, positionIterations);
  writeBack();
  dispatch();
}

void Physics2D::syncTransforms() {
  for (detail::Body* b : rigid_) syncBody(*b, 0.f, false);
  for (detail::Body* b : loose_) syncLoose(*b, true);
}

void Physics2D::integrate3D(float h) {
  for (Rigidbody* r : bodies3D_) {
    Rigidbody::State& s = r->state_;
    Transform& t = r->transform();
    if (s.moveQueued) t.setPosition(s.moveTarget);
    if (s.turnQueued) t.setRotation(s.turnTarget);
    if (!r->isKinematic) {
      glm::vec3 a = s.accel;
      if (r->useGravity) a += gravity3D;
      r->velocity += a * h;
      r->velocity *= std::max(0.f, 1.f - r->drag * h);
      if (r->freezeRotation) {
        r->angularVelocity = glm::vec3(0.f);
      } else {
        r->angularVelocity += s.angularAccel * h;
        r->angularVelocity *= std::max(0.f, 1.f - r->angularDrag * h);
      }
      if (r->velocity != glm::vec3(0.f)) t.setPosition(t.position() + r->velocity * h);
      const float w = glm::length(r->angularVelocity);
      if (w > 0.f) t.setRotation(glm::normalize(glm::angleAxis(w * h, r->angularVelocity / w) * t.rotation()));
    }
    s.accel = s.angularAccel = glm::vec3(0.f);
    s.moveQueued = s.turnQueued = false;
  }
}

void Physics2D::syncBody(detail::Body& b, float h, bool stepping) {
  if (b.rb && b.rb->state_.configDirty) applyConfig(*b.rb, false);
  b2Body* body = b.b2;
  if (!body->IsEnabled()) return;
  const detail::Pose pose = worldPose(*b.owner);
  const bool moved = !samePlacement(pose, b.synced);
  b.synced = b.latest = pose;
  if (moved) {
    const float angle = angleOf(pose.rotation);
    const b2Vec2 p(pose.position.x, pose.position.y);
    body->SetTransform(p, angle);
    b.b2Position = toGlm(p);
    b.b2Angle = angle;
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);  // contacts of sleeping bodies are not updated
  }
  bool reshaped = b.shelfEpoch != shelfEpoch_ && reshelve(b, false);
  for (Collider2D* c : b.colliders) reshaped |= refreshFixtures(*c);
  if (reshaped) {
    if (!moved) body->SetTransform(body->GetPosition(), body->GetAngle());  // re-fits the broadphase boxes
    updateMass(b);
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
  }
  if (b.rb && stepping) {
    applyVelocity(*b.rb);
    Rigidbody2D::State& s = b.rb->state_;
    if (body->GetType() != b2_staticBody) {
      // Velocities that carry the body to the target through this step, pushing what is in the
      // way; writeBack puts it exactly there and gives it its own velocity back.
      if (s.moveQueued) body->SetLinearVelocity(toB2((s.moveTarget - toGlm(body->GetPosition())) / h));
      if (s.turnQueued) body->SetAngularVelocity((glm::radians(s.turnTarget) - body->GetAngle()) / h);
      s.steeringMove = s.moveQueued;
      s.steeringTurn = s.turnQueued;
    }
    s.moveQueued = s.turnQueued = false;
  }
}

void Physics2D::gatherProbes() {
  probes_.clear();
  statics_.clear();
  shelvedProbes_ = 0;
  probesLo_ = glm::vec2(std::numeric_limits<float>::max());
  probesHi_ = glm::vec2(std::numeric_limits<float>::lowest());
  for (const detail::Body* b : rigid_) {
    b2Body* body = b->b2;
    if (!body->IsEnabled()) continue;
    if (body->GetType() == b2_staticBody) {
      for (Collider2D* c : b->colliders)
        if (c->state_.partCount > 0) statics_.push_back(c);
      continue;
    }
    for (Collider2D* c : b->colliders) {
      const detail::ColliderState& s = c->state_;
      if (s.partCount == 0) continue;
      glm::vec2 lo, hi;
      if (s.shelved) {
        const b2AABB box = boxOf(s, body->GetTransform());
        lo = toGlm(box.lowerBound);
        hi = toGlm(box.upperBound);
        ++shelvedProbes_;
      } else {
        b2AABB box = s.fixtures[0]->GetAABB(0);
        for (int i = 1; i < s.partCount; ++i) box.Combine(s.fixtures[i]->GetAABB(0));
        lo = toGlm(box.lowerBound) - kNearMargin;
        hi = toGlm(box.upperBound) + kNearMargin;
      }
      probes_.push_back({lo, hi, s.params.category, s.params.mask, body, c, s.params.sensor, s.shelved});
      probesLo_ = glm::min(probesLo_, lo);
      probesHi_ = glm::max(probesHi_, hi);
    }
  }
  // Testing every pair is cheaper than any index while there are few of either.
  const size_t askers = loose_.size() + shelvedProbes_ + (shelvedProbes_ ? statics_.size() : 0);
  probesInGrid_ = probes_.size() * askers > kPairsWithoutGrid;
  if (!probesInGrid_) return;
  probeGrid_.clear();
  for (uint32_t i = 0; i < probes_.size(); ++i) probeGrid_.add(i, probes_[i].lo, probes_[i].hi);
  probeGrid_.finish();
}

namespace {

// Whether a shelved collider's probe and another collider would be a trigger pair.
template <class P>
bool meets(const P& p, uint16_t category, uint16_t mask, bool sensor) {
  return (p.mask & category) != 0 && (mask & p.category) != 0 && (p.sensor || sensor);
}

}  // namespace

template <class Fn> void Physics2D::probesNear(glm::vec2 lo, glm::vec2 hi, Fn&& visit) const {
  if (probesInGrid_) {
    probeGrid_.query(lo, hi, visit);
  } else {
    for (uint32_t i = 0; i < probes_.size(); ++i) visit(i);
  }
}

void Physics2D::senseBodies() {
  if (shelvedProbes_ == 0) return;
  for (uint32_t i = 0; i < probes_.size(); ++i) {
    const Probe& p = probes_[i];
    if (!p.shelved) continue;
    auto visit = [&](uint32_t j) {
      const Probe& q = probes_[j];
      // Two shelved colliders meet once, from the first of them; colliders on one body never.
      if (q.body == p.body || (q.shelved && j < i)) return;
      if (!meets(p, q.category, q.mask, q.sensor) || !overlaps(p.lo, p.hi, q.lo, q.hi)) return;
      if (partsOverlap(p.collider->state_, p.body->GetTransform(), q.collider->state_, q.body->GetTransform()))
        senseTouch(*p.collider, *q.collider);
    };
    probesNear(p.lo, p.hi, visit);
  }
  for (Collider2D* c : statics_) {
    const detail::ColliderState& s = c->state_;
    const b2Transform& xf = s.body->b2->GetTransform();
    const b2AABB box = boxOf(s, xf);
    const glm::vec2 lo = toGlm(box.lowerBound), hi = toGlm(box.upperBound);
    auto visit = [&](uint32_t j) {
      const Probe& q = probes_[j];
      if (!q.shelved || !meets(q, s.params.category, s.params.mask, s.params.sensor) || !overlaps(lo, hi, q.lo, q.hi))
        return;
      if (partsOverlap(s, xf, q.collider->state_, q.body->GetTransform())) senseTouch(*c, *q.collider);
    };
    probesNear(lo, hi, visit);
  }
}

void Physics2D::senseTouch(Collider2D& x, Collider2D& y) {
  Collider2D* a = &x;
  Collider2D* b = &y;
  if (b->id().index < a->id().index) std::swap(a, b);
  uint32_t slot = findPair(*a, *b);
  if (slot == detail::kNoSlot) {
    slot = newPair(*a, *b, true);
    Pair& p = pairs_[slot];
    p.beginPending = true;
    p.impact = toGlm(b->state_.body->b2->GetLinearVelocity() - a->state_.body->b2->GetLinearVelocity());
    begins_.push_back({slot, p.generation});
  }
  Pair& p = pairs_[slot];
  if (p.own && p.seen == stepStamp_) return;  // met again through another cell
  p.own = true;
  p.seen = stepStamp_;
  // Ended and touching again before anyone was told: it just goes on.
  if (p.touching == 0) {
    p.touching = 1;
    p.endPending = false;
  }
  ownTouchingNow_.push_back({slot, p.generation});
}

void Physics2D::endUnsensed() {
  for (const PairRef& ref : ownTouching_) {
    Pair* p = pairAt(ref);
    if (!p || !p->own || p->touching == 0 || p->seen == stepStamp_) continue;
    p->touching = 0;
    p->endPending = true;
    ends_.push_back(ref);
  }
  ownTouching_.swap(ownTouchingNow_);
  ownTouchingNow_.clear();
}

void Physics2D::endOwnPairs(Collider2D& c) {
  for (uint32_t slot : c.state_.pairs) {
    Pair& p = pairs_[slot];
    if (!p.own) continue;
    p.own = false;
    if (p.touching > 0) {
      p.touching = 0;
      p.endPending = true;
      ends_.push_back({slot, p.generation});
    }
  }
}

void Physics2D::syncLoose(detail::Body& b, bool always) {
  Collider2D& c = *b.colliders.front();  // an implicit body carries exactly its own collider
  b2Body* body = b.b2;
  b.latest = worldPose(*b.owner);
  const bool reshaped = refreshFixtures(c);
  bool push = !samePlacement(b.latest, b.synced);
  // A shelved collider near it is met wherever it stands, moved or not.
  if (!always && (push || shelvedProbes_ > 0)) {
    const bool moved = push;
    // Only a body's collider can touch it: wait while none that would is near the new place, or
    // near the old one while it is in Box2D's tree there (out of the tree it touches nothing).
    const detail::FixtureParams& f = c.state_.params;
    const glm::vec2 now(b.latest.position);
    const glm::vec2 was = b.b2Position;
    const bool wasCounts = moved && !b.stale;
    const glm::vec2 nowLo = now - b.extent, nowHi = now + b.extent;
    // Every probe near a place that counts is woken, so neither the order the probes are visited
    // in nor a probe visited twice changes anything.
    bool near = false;
    // Most waiting colliders are nowhere near the few bodies: one box round all of those tells.
    const bool mayBeNear = overlaps(nowLo, nowHi, probesLo_, probesHi_) ||
                           (wasCounts && overlaps(was - b.extent, was + b.extent, probesLo_, probesHi_));
    b2Transform placed;  // where it stands now, for the shelved colliders' overlap test
    bool placedSet = false;
    auto visit = [&](uint32_t i) {
      const Probe& p = probes_[i];
      if (p.shelved) {
        if (!meets(p, f.category, f.mask, f.sensor) || !overlaps(nowLo, nowHi, p.lo, p.hi)) return;
        if (!placedSet) {
          placed.Set(b2Vec2(now.x, now.y), angleOf(b.latest.rotation));
          placedSet = true;
        }
        if (partsOverlap(c.state_, placed, p.collider->state_, p.body->GetTransform())) senseTouch(c, *p.collider);
        return;
      }
      if (!moved || (p.mask & f.category) == 0 || (f.mask & p.category) == 0) return;
      if (overlaps(nowLo, nowHi, p.lo, p.hi) || (wasCounts && overlaps(was - b.extent, was + b.extent, p.lo, p.hi))) {
        near = true;
        // Box2D does not look at a contact between a static body and a sleeping one.
        if (!p.body->IsAwake()) p.body->SetAwake(true);
      }
    };
    if (mayBeNear) {
      if (!probesInGrid_) {
        for (uint32_t i = 0; i < probes_.size(); ++i) visit(i);
      } else {
        const detail::ProbeGrid& grid = probeGrid_;
        const glm::vec2 move = now - was;
        const float reach = 2.f * b.extent + 1.f;
        if (!wasCounts) {
          grid.query(nowLo, nowHi, visit);
        } else if (glm::dot(move, move) <= reach * reach) {
          // Most move a hair: one area covers both places.
          grid.query(glm::min(now, was) - b.extent, glm::max(now, was) + b.extent, visit);
        } else {
          grid.query(nowLo, nowHi, was - b.extent, was + b.extent, visit);
        }
      }
    }
    if (moved) {
      push = near;
      if (!push && !b.stale) {
        // Out of Box2D's tree while it waits: nothing can touch it there, and a tree holding only
        // what is near a body stays as shallow with a thousand scrolling triggers as with ten.
        b.stale = true;
        body->SetEnabled(false);
      }
    }
  }
  if (push) {
    pushStale(b);
  } else if (reshaped && body->IsEnabled()) {
    body->SetTransform(body->GetPosition(), body->GetAngle());
  }
}

void Physics2D::pushStaleNear(glm::vec2 lo, glm::vec2 hi) const {
  for (detail::Body* b : loose_) {
    if (!b->stale) continue;
    // A stale collider is out of Box2D's tree: only where it is now can a query meet it.
    const glm::vec2 now(b->latest.position);
    if (overlaps(now - b->extent, now + b->extent, lo, hi)) pushStale(*b);
  }
}

void Physics2D::pushStale(detail::Body& b) const {
  // Where the last step saw it, like everything else a query sees; placed before it goes back in
  // the tree, so it goes in once, where it is.
  const float angle = angleOf(b.latest.rotation);
  b.b2->SetTransform(b2Vec2(b.latest.position.x, b.latest.position.y), angle);
  if (!b.b2->IsEnabled()) b.b2->SetEnabled(true);
  b.b2Position = glm::vec2(b.latest.position);
  b.b2Angle = angle;
  b.synced = b.latest;
  b.stale = false;
}

void Physics2D::writeBack() {
  for (detail::Body* b : rigid_) {
    b2Body* body = b->b2;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    Rigidbody2D& rb = *b->rb;
    Rigidbody2D::State& s = rb.state_;
    const bool steered = s.steeringMove || s.steeringTurn;
    if (steered) {
      // Box2D caps a step's travel and rounds; a queued move ends exactly on its target.
      const b2Vec2 p = s.steeringMove ? toB2(s.moveTarget) : body->GetPosition();
      const float a = s.steeringTurn ? glm::radians(s.turnTarget) : body->GetAngle();
      if (p != body->GetPosition() || a != body->GetAngle()) body->SetTransform(p, a);
    }
    const glm::vec2 pos = toGlm(body->GetPosition());
    const float angle = body->GetAngle();
    if (pos != b->b2Position || angle != b->b2Angle) {
      if (!b->solid && !steered && rb.velocity_ == glm::vec2(0.f) && rb.angularVelocity_ == 0.f) {
        // A kinematic body only moves when told: a dynamic body leaning on it nudged it by a hair.
        body->SetTransform(toB2(b->b2Position), b->b2Angle);
      } else {
        Transform& t = b->owner->transform;
        t.setPosition({pos.x, pos.y, b->synced.position.z});
        if (angle != b->b2Angle) {
          const glm::quat& q = b->synced.rotation;
          const glm::vec3 z(0.f, 0.f, 1.f);
          // Keep a flip about x or y: turn about z by the change only.
          t.setRotation(q.x == 0.f && q.y == 0.f ? glm::angleAxis(angle, z)
                                                 : glm::normalize(glm::angleAxis(angle - b->b2Angle, z) * q));
        }
        b->b2Position = pos;
        b->b2Angle = angle;
        b->synced = b->latest = worldPose(*b->owner);
      }
    }
    if (steered) {
      // A queued move only lent its velocity for this step: the body goes on with its own.
      body->SetLinearVelocity(toB2(rb.velocity_));
      body->SetAngularVelocity(glm::radians(rb.angularVelocity_));
      s.appliedVelocity = rb.velocity_;
      s.appliedAngular = rb.angularVelocity_;
    } else if (b->solid) {
      rb.velocity_ = s.appliedVelocity = toGlm(body->GetLinearVelocity());
      rb.angularVelocity_ = s.appliedAngular = glm::degrees(body->GetAngularVelocity());
    } else if (toGlm(body->GetLinearVelocity()) != rb.velocity_ ||
               body->GetAngularVelocity() != glm::radians(rb.angularVelocity_)) {
      // Contacts with dynamic bodies nudge even a kinematic body's velocity by a hair.
      body->SetLinearVelocity(toB2(rb.velocity_));
      body->SetAngularVelocity(glm::radians(rb.angularVelocity_));
    }
    s.steeringMove = s.steeringTurn = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Bodies

void Physics2D::addBody(detail::Body& b) {
  std::vector<detail::Body*>& list = b.rb ? rigid_ : loose_;
  b.slot = uint32_t(list.size());
  list.push_back(&b);
}

void Physics2D::removeBody(detail::Body& b) {
  if (b.slot == detail::kNoSlot) return;
  std::vector<detail::Body*>& list = b.rb ? rigid_ : loose_;
  detail::Body* last = list.back();
  list[b.slot] = last;
  last->slot = b.slot;
  list.pop_back();
  b.slot = detail::kNoSlot;
}

Rigidbody2D* Physics2D::bodyFor(const Collider2D& c) const {
  for (const Object* o = &c.object(); o; o = o->parent())
    for (Component* k : o->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(k); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

detail::Body& Physics2D::ensureBody(Rigidbody2D& rb) {
  Rigidbody2D::State& s = rb.state_;
  detail::Body& b = s.body;
  if (b.b2) return b;
  s.physics = this;
  b.owner = &rb.object();
  b.rb = &rb;
  b.synced = b.latest = worldPose(*b.owner);
  b2BodyDef def;
  def.type = rb.bodyType() == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
  def.position.Set(b.synced.position.x, b.synced.position.y);
  def.angle = angleOf(b.synced.rotation);
  def.enabled = rb.simulated();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
  b.b2 = world_->CreateBody(&def);
  b.b2Position = toGlm(def.position);
  b.b2Angle = def.angle;
  s.pushVelocity = true;
  applyConfig(rb, true);
  addBody(b);
  return b;
}

void Physics2D::applyConfig(Rigidbody2D& rb, bool force) {
  Rigidbody2D::State& s = rb.state_;
  s.configDirty = false;
  ++counters_.configsApplied;
  const Rigidbody2D::Config& cfg = rb.config_;
  if (!force && cfg == s.applied) return;
  detail::Body& b = s.body;
  b2Body* body = b.b2;
  const bool dynamic = cfg.type == RigidbodyType2D::Dynamic;
  const b2BodyType type = cfg.type == RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
  if (body->GetType() != type) {
    body->SetType(type);  // ends its contacts; the next step finds them again
    b.shelfEpoch = 0;     // a static body shelves nothing
  }
  body->SetGravityScale(dynamic ? cfg.gravityScale : 0.f);
  body->SetLinearDamping(dynamic ? std::max(cfg.drag, 0.f) : 0.f);
  body->SetAngularDamping(dynamic ? std::max(cfg.angularDrag, 0.f) : 0.f);
  body->SetFixedRotation(!dynamic || cfg.freezeRotation);
  // A sleeping body's contacts are not updated, and nothing wakes a kinematic body that moves by
  // its transform: it must stay awake to see static colliders.
  body->SetSleepingAllowed(cfg.type != RigidbodyType2D::Kinematic);
  if (body->IsEnabled() != cfg.simulated) {
    body->SetEnabled(cfg.simulated);
    if (cfg.simulated) b.synced.rotation = glm::quat(0.f, 0.f, 0.f, 0.f);  // push the transform again
  }
  b.solid = dynamic && cfg.simulated;
  s.applied = cfg;
  s.pushVelocity = true;  // SetType and SetFixedRotation clear velocities
  updateMass(b);
}

void Physics2D::applyVelocity(Rigidbody2D& rb) {
  Rigidbody2D::State& s = rb.state_;
  b2Body* body = s.body.b2;
  if (body->GetType() == b2_staticBody) return;
  if (s.pushVelocity || rb.velocity_ != s.appliedVelocity) {
    body->SetLinearVelocity(toB2(rb.velocity_));
    s.appliedVelocity = rb.velocity_;
  }
  if (s.pushVelocity || rb.angularVelocity_ != s.appliedAngular) {
    body->SetAngularVelocity(glm::radians(rb.angularVelocity_));
    s.appliedAngular = rb.angularVelocity_;
  }
  s.pushVelocity = false;
}

void Physics2D::applyNow(Rigidbody2D& rb) {
  if (!rb.state_.body.b2) return;
  if (rb.state_.configDirty) applyConfig(rb, false);
  applyVelocity(rb);
}

void Physics2D::updateMass(detail::Body& b) {
  b2Body* body = b.b2;
  if (body->GetType() != b2_dynamicBody) return;
  if (b.shelf && b.shelf->GetFixtureList()) {
    setMassFromParts(b);
  } else {
    body->ResetMassData();
  }
  if (!b.rb) return;
  b2MassData md;
  body->GetMassData(&md);
  if (b.rb->bodyType() == RigidbodyType2D::Kinematic) {
    md.mass = kKinematicMass;
    md.I = 0.f;  // fixed rotation
    body->SetMassData(&md);
    return;
  }
  if (b.rb->useAutoMass()) return;
  // Box2D's inertia is about the body origin; scale the part about the centre of mass.
  const float m0 = md.mass;
  const float m = std::max(b.rb->mass(), 1e-6f);
  const float cc = b2Dot(md.center, md.center);
  const float iCenter = (md.I - m0 * cc) * (m / m0);
  md.mass = m;
  md.I = iCenter > 1e-6f * std::max(1.f, m * cc) ? iCenter + m * cc : 0.f;
  body->SetMassData(&md);
}

// Box2D's ResetMassData, over the fixtures on the body and on its shelf.
void Physics2D::setMassFromParts(detail::Body& b) {
  b2MassData sum;
  sum.mass = 0.f;
  sum.center.SetZero();
  sum.I = 0.f;
  auto add = [&](b2Body* holder) {
    for (b2Fixture* f = holder->GetFixtureList(); f; f = f->GetNext()) {
      if (f->GetDensity() == 0.f) continue;
      b2MassData part;
      f->GetMassData(&part);
      sum.mass += part.mass;
      sum.center += part.mass * part.center;
      sum.I += part.I;
    }
  };
  add(b.b2);
  add(b.shelf);
  if (sum.mass > 0.f) sum.center *= 1.f / sum.mass;
  b.b2->SetMassData(&sum);  // a body without mass gets Box2D's unit mass, as ResetMassData gives it
}

// ---------------------------------------------------------------------------------------------
// Shelving

bool Physics2D::shouldShelve(const Collider2D& c) const {
  const detail::ColliderState& s = c.state_;
  if (!s.body->rb || s.body->b2->GetType() == b2_staticBody) return false;
  // A solid collider whose mask takes in its own category is never shelved: another like it may come.
  return s.params.sensor || (s.params.mask & solidBits_) == 0;
}

b2Body* Physics2D::shelfOf(detail::Body& b) {
  if (!b.shelf) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.enabled = false;  // never in the broadphase, never simulated
    def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.shelf = world_->CreateBody(&def);
  }
  return b.shelf;
}

void Physics2D::countSolid(const detail::FixtureParams& params, int change) {
  if (params.sensor) return;
  uint16_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    if (params.category & (1u << i)) solidCount_[size_t(i)] = uint32_t(int(solidCount_[size_t(i)]) + change);
    if (solidCount_[size_t(i)] > 0) bits = uint16_t(bits | (1u << i));
  }
  if (bits != solidBits_) {
    solidBits_ = bits;
    ++shelfEpoch_;
  }
}

// Puts each of the body's colliders where it now belongs; true when any moved. A touching pair goes
// on across the move: the side that takes it over finds it before the next dispatch.
bool Physics2D::reshelve(detail::Body& b, bool onlyUnshelve) {
  if (!onlyUnshelve) b.shelfEpoch = shelfEpoch_;
  bool moved = false;
  for (Collider2D* c : b.colliders) {
    const bool want = shouldShelve(*c);
    if (want == c->state_.shelved || (onlyUnshelve && want)) continue;
    destroyFixtures(*c);
    createFixtures(*c);
    moved = true;
  }
  return moved;
}

void Physics2D::reshelveAll() {
  // Only back onto the bodies: shelving waits for the next step's visit, where the pairs found
  // this step are found again before anyone is told they ended.
  for (detail::Body* b : rigid_) {
    if (b->shelfEpoch == shelfEpoch_ || !reshelve(*b, true)) continue;
    updateMass(*b);
    if (b->b2->GetType() == b2_dynamicBody) b->b2->SetAwake(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Colliders

void Physics2D::attach(Collider2D& c) {
  detail::ColliderState& s = c.state_;
  if (s.body) return;
  s.physics = this;
  detail::Body* b;
  if (Rigidbody2D* rb = bodyFor(c)) {
    b = &ensureBody(*rb);
  } else {
    b = &s.own;
    b->owner = &c.object();
    b->rb = nullptr;
    b->solid = false;
    b->stale = false;
    b->synced = b->latest = worldPose(c.object());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(b->synced.position.x, b->synced.position.y);
    def.angle = angleOf(b->synced.rotation);
    def.userData.pointer = reinterpret_cast<uintptr_t>(b);
    b->b2 = world_->CreateBody(&def);
    b->b2Position = toGlm(def.position);
    b->b2Angle = def.angle;
    addBody(*b);
  }
  s.body = b;
  b->colliders.push_back(&c);
  createFixtures(c);
  updateMass(*b);
}

void Physics2D::detach(Collider2D& c) {
  detail::ColliderState& s = c.state_;
  detail::Body* b = s.body;
  if (!b) return;
  destroyFixtures(c);  // Box2D ends the touching contacts here; they wait for the next dispatch
  std::erase(b->colliders, &c);
  s.body = nullptr;
  if (b == &s.own) {
    removeBody(*b);
    world_->DestroyBody(b->b2);
    b->b2 = nullptr;
  } else {
    updateMass(*b);
  }
}

void Physics2D::forget(Collider2D& c) {
  detach(c);
  detail::ColliderState& s = c.state_;
  while (!s.pairs.empty()) {
    const uint32_t slot = s.pairs.back();
    const Pair p = pairs_[slot];
    releasePair(slot);
    const bool isA = p.a == &c;
    Collider2D& other = isA ? *p.b : *p.a;
    if (p.announced && !other.destroyed())
      deliver(other, c, isA ? p.bodyObjectB : p.bodyObjectA, Phase::Exit, p.trigger);
  }
}

int Physics2D::partsInBody(const Collider2D& c, const detail::Body& b, detail::ShapeParts& out) const {
  if (&c.object() == b.owner) return c.shapeParts(glm::vec2(b.latest.scale), out);
  // On a child of the body's object: place the parts by the child's pose relative to the body.
  const detail::Pose cp = worldPose(c.object());
  const int n = c.shapeParts(glm::vec2(cp.scale), out);
  const float bodyAngle = angleOf(b.latest.rotation);
  const float relAngle = angleOf(cp.rotation) - bodyAngle;
  const glm::vec2 rel = rotate(glm::vec2(cp.position) - glm::vec2(b.latest.position), -bodyAngle);
  for (int i = 0; i < n; ++i) {
    out[i].center = rel + rotate(out[i].center, relAngle);
    if (out[i].kind == detail::ShapePart::Box) out[i].angle += relAngle;
  }
  return n;
}

void Physics2D::createFixtures(Collider2D& c) {
  detail::ColliderState& s = c.state_;
  s.partCount = partsInBody(c, *s.body, s.parts);
  s.scaleMadeFor = glm::vec2(s.body->latest.scale);
  s.params = paramsOf(c);
  s.shapeDirty = s.paramsDirty = false;
  countSolid(s.params, +1);
  s.shelved = shouldShelve(c);
  b2Body* holder = s.shelved ? shelfOf(*s.body) : s.body->b2;
  if (s.body == &s.own) s.own.extent = extentOf(s.parts, s.partCount);
  for (int i = 0; i < s.partCount; ++i) {
    const detail::ShapePart& part = s.parts[i];
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (part.kind == detail::ShapePart::Circle) {
      circle.m_p = toB2(part.center);
      circle.m_radius = part.radius;
      fd.shape = &circle;
    } else {
      box.SetAsBox(part.half.x, part.half.y, toB2(part.center), part.angle);
      fd.shape = &box;
    }
    fd.isSensor = s.params.sensor;
    fd.density = s.params.density;
    fd.friction = s.params.friction;
    fd.restitution = s.params.restitution;
    fd.filter.categoryBits = s.params.category;
    fd.filter.maskBits = s.params.mask;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    s.fixtures[i] = holder->CreateFixture(&fd);
  }
}

void Physics2D::destroyFixtures(Collider2D& c) {
  detail::ColliderState& s = c.state_;
  endOwnPairs(c);  // Box2D ends the others
  for (int i = 0; i < s.partCount; ++i) {
    s.fixtures[i]->GetBody()->DestroyFixture(s.fixtures[i]);
    s.fixtures[i] = nullptr;
  }
  s.partCount = 0;
  countSolid(s.params, -1);
  s.shelved = false;
}

bool Physics2D::refreshFixtures(Collider2D& c) {
  const detail::ColliderState& s = c.state_;
  // A collider on a child of its body's object is placed by the child's pose, which anything may
  // move: only there are the parts worked out every time.
  const bool onChild = &c.object() != s.body->owner;
  if (!s.shapeDirty && !s.paramsDirty && !onChild && glm::vec2(s.body->latest.scale) == s.scaleMadeFor) return false;
  return applyColliderChanges(c, onChild);
}

bool Physics2D::applyColliderChanges(Collider2D& c, bool onChild) {
  detail::ColliderState& s = c.state_;
  ++counters_.collidersRefreshed;
  const glm::vec2 scale(s.body->latest.scale);
  bool reshaped = false;
  const int n = s.partCount;
  if (s.shapeDirty || onChild || scale != s.scaleMadeFor) {
    detail::ShapeParts parts;
    const int made = partsInBody(c, *s.body, parts);
    bool sameKinds = made == n;
    for (int i = 0; sameKinds && i < n; ++i) sameKinds = parts[i].kind == s.parts[i].kind;
    if (!sameKinds) {
      destroyFixtures(c);
      createFixtures(c);
      return true;
    }
    for (int i = 0; i < n; ++i)
      if (!(parts[i] == s.parts[i])) {
        // In place, so the contacts that still touch go on.
        writeShape(s.fixtures[i], parts[i]);
        s.parts[i] = parts[i];
        reshaped = true;
      }
    if (reshaped && s.body == &s.own) s.own.extent = extentOf(s.parts, n);
    s.scaleMadeFor = scale;
    s.shapeDirty = false;
  }
  if (!s.paramsDirty) return reshaped;
  s.paramsDirty = false;
  const detail::FixtureParams params = paramsOf(c);
  if (!(params == s.params)) {
    b2Filter filter;
    filter.categoryBits = params.category;
    filter.maskBits = params.mask;
    for (int i = 0; i < n; ++i) {
      b2Fixture* f = s.fixtures[i];
      if (params.sensor != s.params.sensor) f->SetSensor(params.sensor);
      if (params.category != s.params.category || params.mask != s.params.mask) f->SetFilterData(filter);
      f->SetDensity(params.density);
      f->SetFriction(params.friction);
      f->SetRestitution(params.restitution);
    }
    reshaped |= params.density != s.params.density;
    countSolid(s.params, -1);
    countSolid(params, +1);
    s.params = params;
    if (shouldShelve(c) != s.shelved) {
      destroyFixtures(c);
      createFixtures(c);
      return true;
    }
  }
  return reshaped;
}

// ---------------------------------------------------------------------------------------------
// Rigidbodies

void Physics2D::attach(Rigidbody2D& rb) {
  detail::Body& b = ensureBody(rb);
  // Colliders that woke before this body (or rode on one further up) move onto it.
  std::vector<Collider2D*> found;
  rb.object().getAllInChildren<Collider2D>(found);
  for (Collider2D* c : found)
    if (c->state_.body && c->state_.body != &b && bodyFor(*c) == &rb) {
      detach(*c);
      attach(*c);
    }
}

void Physics2D::detach(Rigidbody2D& rb) {
  detail::Body& b = rb.state_.body;
  if (!b.b2) return;
  const std::vector<Collider2D*> riders = b.colliders;
  for (Collider2D* c : riders) detach(*c);
  removeBody(b);
  world_->DestroyBody(b.b2);
  b.b2 = nullptr;
  if (b.shelf) {
    world_->DestroyBody(b.shelf);
    b.shelf = nullptr;
  }
  // Colliders that stay active go on, on the next body up or on their own.
  for (Collider2D* c : riders)
    if (c->isActiveAndEnabled()) attach(*c);
}

void Physics2D::attach(Rigidbody& rb) {
  if (rb.state_.slot != detail::kNoSlot) return;
  rb.state_.physics = this;
  rb.state_.slot = uint32_t(bodies3D_.size());
  bodies3D_.push_back(&rb);
}

void Physics2D::detach(Rigidbody& rb) {
  const uint32_t slot = rb.state_.slot;
  if (slot == detail::kNoSlot) return;
  Rigidbody* last = bodies3D_.back();
  bodies3D_[slot] = last;
  last->state_.slot = slot;
  bodies3D_.pop_back();
  rb.state_.slot = detail::kNoSlot;
}

// ---------------------------------------------------------------------------------------------
// Contacts

void Physics2D::touch(b2Contact* contact, bool begin) {
  Collider2D* a = colliderOf(contact->GetFixtureA());
  Collider2D* b = colliderOf(contact->GetFixtureB());
  if (b->id().index < a->id().index) std::swap(a, b);
  uint32_t slot = findPair(*a, *b);
  if (begin) {
    if (slot == detail::kNoSlot) {
      slot = newPair(*a, *b, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
      pairs_[slot].beginPending = true;
      // Contacts begin before the solver runs: this is the speed of the impact.
      pairs_[slot].impact = toGlm(b->state_.body->b2->GetLinearVelocity() - a->state_.body->b2->GetLinearVelocity());
      begins_.push_back({slot, pairs_[slot].generation});
    }
    Pair& p = pairs_[slot];
    // Ended and touching again before anyone was told: it just goes on.
    if (p.touching++ == 0) p.endPending = false;
  } else {
    if (slot == detail::kNoSlot) return;
    Pair& p = pairs_[slot];
    if (p.touching == 0) return;
    if (--p.touching == 0) {
      p.endPending = true;
      ends_.push_back({slot, p.generation});
    }
  }
}

uint32_t Physics2D::findPair(const Collider2D& a, const Collider2D& b) const {
  const auto& la = a.state_.pairs;
  const auto& lb = b.state_.pairs;
  for (uint32_t slot : la.size() <= lb.size() ? la : lb) {
    const Pair& p = pairs_[slot];
    if ((p.a == &a && p.b == &b) || (p.a == &b && p.b == &a)) return slot;
  }
  return detail::kNoSlot;
}

uint32_t Physics2D::newPair(Collider2D& a, Collider2D& b, bool trigger) {
  uint32_t slot;
  if (!freePairs_.empty()) {
    slot = freePairs_.back();
    freePairs_.pop_back();
  } else {
    slot = uint32_t(pairs_.size());
    pairs_.emplace_back();
  }
  Pair& p = pairs_[slot];
  const uint32_t generation = p.generation + 1;
  p = Pair{};
  p.generation = generation;
  p.used = true;
  p.a = &a;
  p.b = &b;
  p.trigger = trigger;
  // Remembered now: the collider leaves its body when it is switched off, and the exit still goes
  // to the body's object.
  if (Rigidbody2D* rb = a.attachedRigidbody(); rb && &rb->object() != &a.object())
    p.bodyObjectA = ObjectRef(rb->object());
  if (Rigidbody2D* rb = b.attachedRigidbody(); rb && &rb->object() != &b.object())
    p.bodyObjectB = ObjectRef(rb->object());
  a.state_.pairs.push_back(slot);
  b.state_.pairs.push_back(slot);
  return slot;
}

void Physics2D::releasePair(uint32_t slot) {
  Pair& p = pairs_[slot];
  std::erase(p.a->state_.pairs, slot);
  std::erase(p.b->state_.pairs, slot);
  p.used = false;
  ++p.generation;
  freePairs_.push_back(slot);
}

Physics2D::Pair* Physics2D::pairAt(PairRef ref) {
  Pair& p = pairs_[ref.slot];
  return p.used && p.generation == ref.generation ? &p : nullptr;
}

bool Physics2D::isTouching(const Collider2D& a, const Collider2D& b) const {
  const uint32_t slot = findPair(a, b);
  return slot != detail::kNoSlot && pairs_[slot].touching > 0;
}

size_t Physics2D::touchingPairCount() const {
  size_t n = 0;
  for (const Pair& p : pairs_) n += p.used && p.touching > 0;
  return n;
}

void Physics2D::dispatch() {
  // Hooks may switch colliders off or destroy them: events raised meanwhile wait for the next
  // dispatch, and every pair is looked up again before each call.
  beginsNow_.swap(begins_);
  endsNow_.swap(ends_);

  for (const PairRef& ref : beginsNow_) {
    Pair* p = pairAt(ref);
    if (!p || !p->beginPending) continue;
    p->beginPending = false;
    // A collider whose object is being destroyed this frame never enters.
    if (p->a->destroyed() || p->b->destroyed()) continue;
    p->announced = true;
    const Pair copy = *p;
    const glm::vec2 towardA = -copy.impact;
    deliver(*copy.a, *copy.b, copy.bodyObjectA, Phase::Enter, copy.trigger, &copy.impact);
    if (!copy.b->destroyed()) deliver(*copy.b, *copy.a, copy.bodyObjectB, Phase::Enter, copy.trigger, &towardA);
  }

  const size_t slots = pairs_.size();
  for (size_t i = 0; i < slots; ++i) {
    const Pair& p = pairs_[i];
    if (!p.used || !p.announced || p.touching == 0 || p.a->destroyed() || p.b->destroyed()) continue;
    Collider2D* a = p.a;
    Collider2D* b = p.b;
    const uint32_t generation = p.generation;
    const bool trigger = p.trigger;
    const ObjectRef bodyA = p.bodyObjectA;
    const ObjectRef bodyB = p.bodyObjectB;
    deliver(*a, *b, bodyA, Phase::Stay, trigger);
    const Pair& now = pairs_[i];
    if (now.used && now.generation == generation && now.touching > 0 && !a->destroyed() && !b->destroyed())
      deliver(*b, *a, bodyB, Phase::Stay, trigger);
  }

  for (const PairRef& ref : endsNow_) {
    Pair* p = pairAt(ref);
    if (!p || !p->endPending || p->touching > 0) continue;
    const Pair copy = *p;
    releasePair(ref.slot);
    if (!copy.announced) continue;
    if (!copy.a->destroyed()) deliver(*copy.a, *copy.b, copy.bodyObjectA, Phase::Exit, copy.trigger);
    if (!copy.b->destroyed()) deliver(*copy.b, *copy.a, copy.bodyObjectB, Phase::Exit, copy.trigger);
  }

  beginsNow_.clear();
  endsNow_.clear();
}

void Physics2D::deliver(Collider2D& self, Collider2D& other, const ObjectRef& bodyObject, Phase phase, bool trigger,
                        const glm::vec2* impact) {
  Object* bodyObj = bodyObject.get();
  if (bodyObj == &self.object()) bodyObj = nullptr;
  if (trigger) {
    auto call = [&](Component& k) {
      switch (phase) {
        case Phase::Enter: k.onTriggerEnter(other); break;
        case Phase::Stay: k.onTriggerStay(other); break;
        case Phase::Exit: k.onTriggerExit(other); break;
      }
    };
    forEachReceiver(self.object(), call);
    if (bodyObj) forEachReceiver(*bodyObj, call);
    return;
  }
  Collision2D collision;
  fillCollision(collision, self, other, phase != Phase::Exit);
  if (impact) collision.relativeVelocity = *impact;
  auto call = [&](Component& k) {
    switch (phase) {
      case Phase::Enter: k.onCollisionEnter(collision); break;
      case Phase::Stay: k.onCollisionStay(collision); break;
      case Phase::Exit: k.onCollisionExit(collision); break;
    }
  };
  forEachReceiver(self.object(), call);
  if (bodyObj) forEachReceiver(*bodyObj, call);
}

void Physics2D::fillCollision(Collision2D& out, Collider2D& self, Collider2D& other, bool withContacts) const {
  out.collider = &other;
  out.otherCollider = &self;
  out.rigidbody = other.attachedRigidbody();
  out.otherRigidbody = self.attachedRigidbody();
  auto velocityOf = [](const Collider2D& c) {
    const detail::Body* b = c.state_.body;
    return b ? toGlm(b->b2->GetLinearVelocity()) : glm::vec2(0.f);
  };
  out.relativeVelocity = velocityOf(other) - velocityOf(self);
  if (!withContacts || !self.state_.body) return;
  for (b2ContactEdge* e = self.state_.body->b2->GetContactList(); e; e = e->next) {
    b2Contact* k = e->contact;
    if (!k->IsTouching()) continue;
    const Collider2D* ca = colliderOf(k->GetFixtureA());
    const Collider2D* cb = colliderOf(k->GetFixtureB());
    bool selfIsA;
    if (ca == &self && cb == &other) {
      selfIsA = true;
    } else if (cb == &self && ca == &other) {
      selfIsA = false;
    } else {
      continue;
    }
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    // Box2D's normal points from A to B; ours from the other side into this one.
    const glm::vec2 normal = selfIsA ? -toGlm(wm.normal) : toGlm(wm.normal);
    for (int i = 0; i < k->GetManifold()->pointCount && out.contactCount < Collision2D::kMaxContacts; ++i)
      out.contacts[out.contactCount++] = {toGlm(wm.points[i]), normal, wm.separations[i]};
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

bool queryable(b2Fixture* f, uint16_t mask) {
  return (f->GetFilterData().categoryBits & mask) != 0 && !colliderOf(f)->destroyed();
}

struct PointQuery final : b2QueryCallback {
  b2Vec2 point;
  uint16_t mask;
  Collider2D* hit = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    if (!queryable(f, mask) || !f->TestPoint(point)) return true;
    hit = colliderOf(f);
    return false;
  }
};

struct CircleQuery final : b2QueryCallback {
  b2CircleShape circle;
  b2Transform at;
  uint16_t mask;
  Collider2D* hit = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    if (!queryable(f, mask) || !b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
      return true;
    hit = colliderOf(f);
    return false;
  }
};

struct RayQuery final : b2RayCastCallback {
  uint16_t mask;
  RaycastHit2D hit;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!queryable(f, mask)) return -1.f;
    hit.collider = colliderOf(f);
    hit.point = toGlm(point);
    hit.normal = toGlm(normal);
    hit.fraction = fraction;
    return fraction;  // clip: the nearest hit wins
  }
};

}  // namespace

template <class Fn> void Physics2D::forEachShelved(Fn&& fn) const {
  for (const detail::Body* b : rigid_) {
    if (!b->shelf || !b->b2->IsEnabled()) continue;
    for (b2Fixture* f = b->shelf->GetFixtureList(); f; f = f->GetNext())
      if (!fn(f, b->b2->GetTransform())) return;
  }
}

Collider2D* Physics2D::overlapPoint(glm::vec2 point, uint16_t mask) const {
  PointQuery q;
  q.point = toB2(point);
  q.mask = mask;
  b2AABB box;
  box.lowerBound = q.point - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = q.point + b2Vec2(b2_epsilon, b2_epsilon);
  pushStaleNear(toGlm(box.lowerBound), toGlm(box.upperBound));
  world_->QueryAABB(&q, box);
  if (!q.hit)
    forEachShelved([&](b2Fixture* f, const b2Transform& xf) {
      if (!queryable(f, mask) || !f->GetShape()->TestPoint(xf, q.point)) return true;
      q.hit = colliderOf(f);
      return false;
    });
  return q.hit;
}

Collider2D* Physics2D::overlapCircle(glm::vec2 center, float radius, uint16_t mask) const {
  CircleQuery q;
  q.circle.m_radius = std::max(radius, 0.f);
  q.at.Set(toB2(center), 0.f);
  q.mask = mask;
  b2AABB box;
  box.lowerBound = toB2(center - glm::vec2(q.circle.m_radius));
  box.upperBound = toB2(center + glm::vec2(q.circle.m_radius));
  pushStaleNear(toGlm(box.lowerBound), toGlm(box.upperBound));
  world_->QueryAABB(&q, box);
  if (!q.hit)
    forEachShelved([&](b2Fixture* f, const b2Transform& xf) {
      if (!queryable(f, mask) || !b2TestOverlap(&q.circle, 0, f->GetShape(), 0, q.at, xf)) return true;
      q.hit = colliderOf(f);
      return false;
    });
  return q.hit;
}

RaycastHit2D Physics2D::raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint16_t mask) const {
  const float len = glm::length(direction);
  // Box2D wants a finite ray of some length.
  distance = std::min(distance, 1e6f);
  if (!(len > 0.f) || !(distance > 0.f)) return {};
  const glm::vec2 end = origin + direction / len * distance;
  RayQuery q;
  q.mask = mask;
  pushStaleNear(glm::min(origin, end), glm::max(origin, end));
  world_->RayCast(&q, toB2(origin), toB2(end));
  b2RayCastInput in;
  in.p1 = toB2(origin);
  in.p2 = toB2(end);
  forEachShelved([&](b2Fixture* f, const b2Transform& xf) {
    in.maxFraction = q.hit.collider ? q.hit.fraction : 1.f;
    b2RayCastOutput out;
    if (queryable(f, mask) && f->GetShape()->RayCast(&out, in, xf, 0) && (!q.hit.collider || out.fraction < q.hit.fraction)) {
      q.hit.collider = colliderOf(f);
      q.hit.point = toGlm(in.p1 + out.fraction * (in.p2 - in.p1));
      q.hit.normal = toGlm(out.normal);
      q.hit.fraction = out.fraction;
    }
    return true;
  });
  if (q.hit.collider) q.hit.distance = q.hit.fraction * distance;
  return q.hit;
}

}  // namespace eng
