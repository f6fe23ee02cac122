/*
 * Runs a boss fight from timers and hits. start() launches the Cutscene routine and a repeating
 * Shoot, which freezes the motion and schedules Shooting to release the bullet and set the motion
 * going again. Damage() counts health down, switches to the rage look once and starts the Death
 * routine once, which ends by completing the level. The flags `dead` and `rage` keep those two
 * steps from repeating, and one audio source carries all the sounds.
 */
#include "game/boss/Boss.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/effects/SpriteShatter.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/boss/Projectile.h"
#include "game/core/GameManager.h"
#include "game/core/Visibility.h"

namespace game {

namespace {
constexpr double kFirstAim = 10;     // seconds after the boss shows
constexpr double kAim = 1.4;         // the motion stands still this long before a bullet leaves
constexpr double kCurtainUp = 3;     // the curtain hangs, then opens
constexpr double kCurtainOpening = 2;
// Death waits 2 + 0.1 + 0.5 + 1 = 3.6 s in all before it completes the level.
constexpr double kBeforeExplosion = 2;  // the victory text and the death pose
constexpr double kExplosionFlash = 0.1;
constexpr double kShockwave = 0.5;
constexpr double kAfterShatter = 1;  // the pieces fly before the level's end shows

// Scene references may be unset; a missing animator is skipped.
void trigger(const eng::Ref<eng::Animator>& a, const char* name) {
  if (a) a->setTrigger(name);
}
}  // namespace

std::span<const eng::Operation> Boss::operations() const {
  // Static, because the returned span points into this table and has to stay valid after the call.
  static constexpr eng::Operation ops[] = {
      eng::op<&Boss::Cutscene>("Cutscene"), eng::op<&Boss::Shoot>("Shoot"),
      eng::op<&Boss::Shooting>("Shooting"), eng::op<&Boss::Damage>("Damage"),
      eng::op<&Boss::Escape>("Escape"),     eng::op<&Boss::Death>("Death"),
      eng::op<&Boss::ParticlesOn>("ParticlesOn"), eng::op<&Boss::ParticlesOff>("ParticlesOff"),
  };
  return ops;
}

// ---------------------------------------------------------------------------------------------
// Arrival

void Boss::start() {
  eng::Engine& e = eng::Engine::get();
  if (eng::Object* o = e.world.findWithTag("GameManager")) gm = o->get<GameManager>();
  if (!gm) e.log.line(object().path() + ": Boss found no GameManager on an object tagged \"GameManager\"");
  // Has to be found before Cutscene starts, since that routine plays the first laugh ahead of its
  // first wait.
  audioSource = object().get<eng::AudioSource>();
  startRoutine("Cutscene");
  maxHealth = health;
  // With a spawnRate of 3, aims begin at 10, 13 and 16 s and the bullets leave 1.4 s later, at
  // 11.4, 14.4 and 17.4 s. A spawnRate below 1.4 would start an aim before the previous bullet is
  // out.
  invokeRepeating("Shoot", kFirstAim, spawnRate);
  if (ps) par = ps->get<eng::ParticleSystem>();
  bossParent = object().get<eng::Animator>();
}

eng::Routine Boss::Cutscene() {
  say("comes in behind the curtain");
  show(bossCurtain, true);
  if (col) col->setEnabled(false);
  playOnce(bossLaugh1);
  co_await eng::seconds(kCurtainUp);

  playOnce(bossLaugh1);
  if (bossCurtain)
    if (auto* curtain = bossCurtain->get<eng::Animator>()) curtain->setTrigger("Curtain Off");
  co_await eng::seconds(kCurtainOpening);

  show(bossCurtain, false);
  if (col) col->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Shots

void Boss::Shoot() {
  // The repeating call outlives the boss's death and simply finds nothing to do.
  if (dead) return;
  // The freeze lasts until Shooting() sets BossSpeed again.
  setMotionSpeed(0);
  trigger(bossHolder, "Transition");
  trigger(bossAnim, "Shoot");
  invoke("Shooting", kAim);
}

// No check of `dead`: a shot whose aim began before the death still leaves.
void Boss::Shooting() {
  eng::Engine& e = eng::Engine::get();
  if (projectile && muzzle) {
    say("shoots");
    eng::Object& bullet = e.world.instantiate(*projectile, muzzle.get());
    // Detached from the muzzle, so the bullet does not move along with the boss.
    bullet.setParent(nullptr, true);
    if (auto* p = bullet.get<Projectile>()) p->downForce = bulletSpeed;
  } else {
    e.log.line(object().path() + ": Boss has no projectile or muzzle; set both to let it shoot");
  }
  // Done with or without a bullet; otherwise a boss lacking a projectile or muzzle would stay
  // frozen after its first aim.
  trigger(bossHolder, "Transition");
  setMotionSpeed(BossSpeed);
  playOnly(shootSound);
}

// ---------------------------------------------------------------------------------------------
// Damage

void Boss::Damage() {
  health -= 1;
  trigger(bossHolder, "Transition");
  if (bossAnim) bossAnim->setBool("Hit", true);
  playOnly(bossHurt);

  // Health keeps falling below zero if hits go on, so `dead` is what limits the death to a single
  // start.
  if (health <= 0 && !dead) {
    // Disabled as well as slowed to 0 in Death: a shot still in its aim sets the speed back to
    // BossSpeed afterwards.
    if (bossParent) bossParent->setEnabled(false);
    dead = true;
    // Runs up to its first wait now, so the rage step below comes after the death's first step.
    startRoutine("Death");
  }
  // Half is an integer division and the comparison is strict. A maximum of 10 gives 5, so rage
  // comes with the sixth hit, at 4. A maximum of 2 gives 1, first undercut at 0, so death and rage
  // fall on the same hit.
  if (health < halfHealth() && !rage) {
    rage = true;
    say("rages");
    show(bossBG1, false);
    show(bossBG2, true);
    trigger(bossHolder, "Transition");
    if (bossAnim) bossAnim->setBool("Angry", true);
    show(silhouette, true);
  }
}

void Boss::Escape() {
  // Ends the hit pose that Damage() switched on.
  if (bossAnim) bossAnim->setBool("Hit", false);
  const bool busy = audioSource && audioSource->isPlaying();
  // The laugh waits for silence, so it does not talk over a hurt or death sound still playing.
  if (!busy) playOnce(bossLaugh1);
  if (health < halfHealth() && !dead && !(audioSource && audioSource->isPlaying())) playOnce(bossLaugh2);
}

eng::Routine Boss::Death() {
  // Comes first because a bullet already being aimed can still leave during the death.
  if (gm) gm->disablePlayerCollider();
  show(bossBG2, false);
  playOnly(deathSound);
  show(silhouette, false);
  show(victoryText, true);
  trigger(bossAnim, "Death");
  trigger(bossHolder, "Death");
  setMotionSpeed(0);
  show(ps, false);
  co_await eng::seconds(kBeforeExplosion);

  show(explodePS, true);
  playOnce(explosion);
  co_await eng::seconds(kExplosionFlash);

  show(colliderExplode, true);
  say("shatters");
  if (explode) explode->shatter();
  show(expression, false);
  show(victoryText, false);
  co_await eng::seconds(kShockwave);

  show(colliderExplode, false);
  show(explodePS, false);
  co_await eng::seconds(kAfterShatter);

  // Without a GameManager the level does not complete from here; start() has logged that it was
  // not found.
  if (gm) gm->Levelcompleted();
}

// ---------------------------------------------------------------------------------------------
// Bound in the scene

void Boss::ParticlesOn() {
  // Sparks cannot be started once the boss is dead, while stopping them below works at any time.
  if (!dead && par) par->play();
}

void Boss::ParticlesOff() {
  if (par) par->stop();
}

// ---------------------------------------------------------------------------------------------

void Boss::playOnly(const eng::ClipHandle& clip) {
  // Used where a sound should replace what is playing, such as the death sound cutting off the
  // hurt sound of the same hit; playOnce() leaves the current sound running.
  if (!audioSource) return;
  audioSource->stop();
  audioSource->playOneShot(clip);
}

void Boss::playOnce(const eng::ClipHandle& clip) {
  if (audioSource) audioSource->playOneShot(clip);
}

void Boss::say(const char* what) { eng::Engine::get().log.line(object().name() + " " + what); }

void Boss::setMotionSpeed(float speed) {
  if (bossParent) bossParent->speed = speed;
}

}  // namespace game
