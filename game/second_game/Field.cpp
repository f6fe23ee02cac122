/*
 * Fills the playing field and clears it again: fruit formations, cut fruit, obstacles and the
 * helpers that move, reveal or remove them. A formation picks one fruit kind from MyGameManager
 * and puts a fruit at each marker; frute_cut later swaps a fruit for two halves and splashes.
 * Falling and flying pieces remove themselves by position, and move_cutFruite reports its arrival
 * to MyGameManager first. The manager is the shared hub, giving the container, the fruit list and
 * the scroll speed that MoveObjects follows.
 */
#include "game/second_game/Field.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/second_game/MyGameManager.h"

namespace game {

namespace {

float frameTime() { return float(eng::Engine::get().time.deltaTime); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// RAndomFruitFirst

void RAndomFruitFirst::start() {
  isColled = true;
  eng::Engine& e = eng::Engine::get();
  MyGameManager* controller = MyGameManager::find();
  // Without the manager there is no fruit list or container, so the formation stays where it is
  // with its markers showing.
  if (!controller) {
    e.log.line("fruit formation \"" + object().name() + "\" finds no \"MyGameManager\"");
    return;
  }
  gm = controller;
  newParent = controller->newParent;
  object().setParent(newParent.get(), true);

  fruite = controller->fruitSingle;
  // One draw serves the whole formation, so its fruit are all of one kind. An empty list leaves
  // kind null, and the loop then only records the markers.
  f = e.random.range(0, int(fruite.size()));
  eng::Object* kind = fruite.empty() ? nullptr : fruite[size_t(f)].get();

  // The children are copied first: the loop adds fruit under this same object.
  const eng::Object::ChildList markers = object().children();
  const glm::quat rotation = object().transform.rotation();
  const float scale = f == 0 ? kKindZeroScale : kOtherKindScale;
  for (eng::Object* marker : markers) {
    target.push_back(marker);
    if (!kind) continue;
    eng::Object& fruit = e.world.instantiate(*kind, marker->transform.position(), rotation);
    // The marker is hidden, not destroyed, so the references kept in target stay usable.
    if (auto* mesh = marker->get<eng::MeshRenderer>()) mesh->setEnabled(false);
    fruit.transform.setLocalScale(glm::vec3(scale));
    fruit.setParent(&object(), true);
  }
}

// A formation below the line is switched off and taken out of the container, but not destroyed.
void RAndomFruitFirst::update() {
  if (object().transform.position().y >= kRetireBelow) return;
  object().setActive(false);
  object().setParent(nullptr, true);
}

// ---------------------------------------------------------------------------------------------
// frute_cut

std::span<const eng::Operation> frute_cut::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&frute_cut::destory_obj>("destory_obj"),
      eng::op<&frute_cut::change_velocity>("change_velocity"),
  };
  return ops;
}

void frute_cut::start() { rb = object().get<eng::Rigidbody>(); }

// The pose is copied first, because everything spawned here takes the fruit's place. Each half and
// splash is optional; the fruit goes either way.
void frute_cut::destory_obj() {
  eng::World& world = eng::Engine::get().world;
  const glm::vec3 p = object().transform.position();
  const glm::quat r = object().transform.rotation();
  const auto half = [&](const eng::ObjectRef& source, glm::vec3 velocity) {
    if (!source) return;
    // Halves get a fixed depth of 1 whatever the fruit's own, while the splashes below keep an
    // offset from it: a fruit at z 0 leaves them at 3.
    eng::Object& h = world.instantiate(*source, {p.x, p.y, 1.f}, r);
    if (auto* body = h.get<eng::Rigidbody>()) body->velocity = velocity;
  };
  half(obj1, {2.f, 2.f, 0.f});
  half(obj2, {-2.f, 2.f, 0.f});
  if (flate_splash) world.instantiate(*flate_splash, {p.x, p.y, p.z + 3.f}, r);
  if (min_splash) world.instantiate(*min_splash, {p.x, p.y, p.z + 3.f}, r);
  world.destroy(object());
}

// Only the sideways speed survives: (2, 2, 0) becomes (2, -5, 0).
void frute_cut::change_velocity() {
  change_speed = true;
  if (rb) rb->velocity = {rb->velocity.x, -5.f, 0.f};
}

// ---------------------------------------------------------------------------------------------
// destory_frute

std::span<const eng::Operation> destory_frute::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&destory_frute::addSpeed>("addSpeed"),
      eng::op<&destory_frute::addSpeed2>("addSpeed2"),
  };
  return ops;
}

void destory_frute::start() {
  rb = object().get<eng::Rigidbody>();
  invoke("addSpeed", 0.1);
}

void destory_frute::update() {
  if (object().transform.position().y < kRemoveBelow) eng::Engine::get().world.destroy(object());
}

void destory_frute::addSpeed() {
  if (rb) rb->velocity = {rb->velocity.x, -4.f, 0.f};
  invoke("addSpeed2", 0.1);
}

void destory_frute::addSpeed2() {
  if (rb) rb->velocity = {rb->velocity.x, -6.f, 0.f};
}

// ---------------------------------------------------------------------------------------------
// move_cutFruite

void move_cutFruite::start() {
  gm = MyGameManager::find();
  // This replaces any target set in the scene.
  posToMove = {-3.2f, -3.5f, 0.f};
}

void move_cutFruite::update() {
  eng::Transform& t = object().transform;
  const glm::vec3 p = t.position();
  // The last step lands exactly on posToMove, so these comparisons hold on the following frame,
  // and the shake and splash come then. A piece that starts beyond both limits counts as arrived
  // at once.
  if (p.y <= posToMove.y && p.x <= posToMove.x) {
    if (gm) {
      gm->ShakeBlinder();
      gm->Splash();
    }
    eng::Engine::get().world.destroy(object());
    return;
  }
  const glm::vec3 to = posToMove - p;
  const float step = speed * frameTime();
  const float left = glm::length(to);
  // Snapping to the target when the step would reach it prevents overshoot. With 0.1 left and a
  // step of 0.2, the piece lands on posToMove.
  t.setPosition(left <= step || left == 0.f ? posToMove : p + to / left * step);
}

// ---------------------------------------------------------------------------------------------
// obstical

std::span<const eng::Operation> obstical::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&obstical::destory_obj>("destory_obj")};
  return ops;
}

// The explosion is optional and sits 3 further along z than the obstacle, which is removed with or
// without it.
void obstical::destory_obj() {
  eng::World& world = eng::Engine::get().world;
  const glm::vec3 p = object().transform.position();
  if (explosion) world.instantiate(*explosion, {p.x, p.y, p.z + 3.f}, object().transform.rotation());
  world.destroy(object());
}

// ---------------------------------------------------------------------------------------------
// destoryobj

std::span<const eng::Operation> destoryobj::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&destoryobj::destory_this>("destory_this")};
  return ops;
}

// The timer removes this object itself; the contact handlers below remove whatever touches it and
// leave it in place.
void destoryobj::start() { invoke("destory_this", kLifeSeconds); }

// There is no tag test, so any object that collides is destroyed. Its name is logged before it
// goes.
void destoryobj::onCollisionEnter(eng::Collision2D& c) {
  eng::Engine& e = eng::Engine::get();
  e.log.line("collision=" + c.object().name());
  e.world.destroy(c.object());
}

// Same rule for trigger contacts, so colliders of both sorts are cleared.
void destoryobj::onTriggerEnter(eng::Collider2D& other) {
  eng::Engine& e = eng::Engine::get();
  e.log.line("collision=" + other.object().name());
  e.world.destroy(other.object());
}

void destoryobj::destory_this() { eng::Engine::get().world.destroy(object()); }

// ---------------------------------------------------------------------------------------------
// ObstacleGoDown

void ObstacleGoDown::start() { eng::Engine::get().world.destroy(object(), kLifeSeconds); }

void ObstacleGoDown::update() {
  eng::Transform& t = object().transform;
  // The motion follows the object's own up axis, so a tilted obstacle slides along its tilt, at 1
  // unit per second.
  t.setPosition(t.position() - t.up() * frameTime());
}

// ---------------------------------------------------------------------------------------------
// MoveObjects

void MoveObjects::start() { Speed = MyGameManager::speedOfObjects; }

void MoveObjects::update() {
  // Read again each frame so that a change of the shared speed reaches objects already on the
  // field, not just new ones.
  Speed = MyGameManager::speedOfObjects;
  eng::Transform& t = object().transform;
  t.setPosition(t.position() - t.up() * (Speed * frameTime()));
}

// ---------------------------------------------------------------------------------------------
// Acive_fruite

std::span<const eng::Operation> Acive_fruite::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&Acive_fruite::active_obj>("active_obj")};
  return ops;
}

void Acive_fruite::start() { active_obj(); }

// Switches the listed objects on one at a time. With three objects and a delay of 0.5 s, they
// appear at 0, 0.5 and 1 s after start. The range check covers an empty list and a call made after
// the last object.
void Acive_fruite::active_obj() {
  if (i < 0 || size_t(i) >= objects_active.size()) return;
  if (eng::Object* o = objects_active[size_t(i)].get()) o->setActive(true);
  // The index advances even when the slot is unset, so a gap costs one delay but does not stop the
  // sequence.
  i += 1;
  // Nothing is scheduled after the last object, which ends the chain.
  if (size_t(i) < objects_active.size()) invoke("active_obj", dely_time);
}

}  // namespace game
