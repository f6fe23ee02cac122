/*
 * Turns the trigger contacts of the knife and its thrown blades into calls on the object met or on
 * the run controller, chosen by the other object's tag. The first harmful contact sets hit, which
 * KnifeVolley reads from the same object, so the throwing stops with the knife. A blade, once
 * thrown, moves and strikes on its own.
 */
#include "game/second_game/KnifeContacts.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "game/second_game/Boss.h"
#include "game/second_game/Field.h"
#include "game/second_game/MyGameManager.h"

namespace game {

namespace {

// The tag sits on the collider's object; the component it names may sit on an ancestor.
template <class T> T* near(eng::Collider2D& other) { return other.object().getInParent<T>(); }

// The boss that is fighting: active, not yet beaten.
boss0* fightingBoss() {
  // A boss with Health 0.5 already counts as beaten, since the test asks for at least 1.
  for (boss0* b : eng::Engine::get().world.findAllOfType<boss0>())
    if (b->seedfall && b->Health >= 1.f) return b;
  return nullptr;
}

}  // namespace

void KnifeContacts::start() {
  // A failed search leaves gm as the scene set it.
  if (MyGameManager* found = MyGameManager::find()) gm = found;
  if (!source) source = object().get<eng::AudioSource>();
}

bool KnifeContacts::covered() const {
  for (const eng::ObjectRef& cover : covers)
    if (cover && cover->activeInHierarchy()) return true;
  return false;
}

void KnifeContacts::onTriggerEnter(eng::Collider2D& other) {
  if (covered()) return;
  eng::Engine& e = eng::Engine::get();
  eng::Object& o = other.object();
  if (o.compareTag("RunFruit")) {
    if (auto* fruit = near<frute_cut>(other)) fruit->destory_obj();
    if (gm) gm->cut_Sound();
    if (source) source->playOneShot(cutClip);
  } else if (o.compareTag("RunObstacle") || o.compareTag("RunSeed")) {
    if (hit) return;
    // Set before any call below, so a second contact finds it already true.
    hit = true;
    const glm::vec3 at = object().transform.position();
    e.log.line("the knife was hit by " + o.name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.y));
    // An object without an obstical, such as a seed, has no ending of its own to play and is
    // simply destroyed.
    if (auto* obstacle = near<obstical>(other)) obstacle->destory_obj();
    else e.world.destroy(o);
    if (source) source->playOneShot(hitClip);
    if (gm) gm->Health_demage();
  } else if (o.compareTag("RunBossAlarm")) {
    if (e.time.time < nextAlarm_) return;
    // A contact at 10 s blocks the next answer until 11.5 s; the first is answered at once, as
    // nextAlarm_ starts at 0.
    nextAlarm_ = e.time.time + kAlarmCooldown;
    if (auto* boss = near<boss0>(other)) boss->blut2();
  }
}

void KnifeVolley::update() {
  eng::Engine& e = eng::Engine::get();
  // A frame's worth of rounding must not push a throw to the next frame.
  constexpr double kSlack = 1e-6;
  if (!blade || e.time.time + kSlack < nextShot_) return;
  if (auto* contacts = object().get<KnifeContacts>(); contacts && contacts->hit) return;
  if (!fightingBoss()) return;
  // Counted from now and not from the missed due time, so a long frame yields one blade, not a
  // burst.
  nextShot_ = e.time.time + period;
  e.world.instantiate(*blade, object().transform.position() + muzzle, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void BladeFlight::update() {
  eng::Transform& t = object().transform;
  glm::vec3 p = t.position();
  p.y += speed * float(eng::Engine::get().time.deltaTime);
  t.setPosition(p);
  if (p.y > kGoneAbove) eng::Engine::get().world.destroy(object());
}

void BladeFlight::onTriggerEnter(eng::Collider2D& other) {
  if (!other.object().compareTag("RunBoss")) return;
  if (auto* boss = near<boss0>(other)) boss->Demage();
  // The blade is spent on the tag alone, even if no boss0 is found.
  eng::Engine::get().world.destroy(object());
}

}  // namespace game
