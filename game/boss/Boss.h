#pragma once
// The boss of an even level. Showing its object brings it in; from there it runs the fight itself:
//
//   0 s     the intro behind the curtain ("Cutscene"): the body's collider is off, so nothing hurts it;
//   5 s     the curtain is gone and the body can be hit;
//   10 s    the first aim (the motion freezes for 1.4 s), then a bullet every `spawnRate` seconds;
//   health below half: the rage look (backdrop, silhouette, "Angry");
//   health 0: the death ("Death", 3.6 s): victory text, explosion, shatter, and the level completes.
//
// The knife meets the body (a child tagged "Boss") and reaches this component as the body's
// nearest BossTarget; it paces the damage ticks itself. The object carrying this component is the
// one tagged "BossParent", and its own animator is the motion that brings the body onto the knife.
#include <span>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/boss/BossTarget.h"

namespace eng {
class Animator;
class AudioSource;
class Collider2D;
class ParticleSystem;
class SpriteShatter;
}  // namespace eng

namespace game {

class GameManager;

class Boss : public eng::ComponentOf<Boss>, public BossTarget {
public:
  // --- scene data ---
  int health = 10;                     // its scene value is also the maximum
  eng::Ref<eng::SpriteShatter> explode;  // the picture that breaks up at the death
  eng::ObjectRef ps;                   // hit sparks (a particle system); hidden at the death
  eng::ObjectRef expression;           // the face; hidden at the explosion
  eng::Ref<eng::Animator> bossAnim;    // the character: bools "Hit", "Angry"; triggers "Shoot", "Death"
  eng::Ref<eng::Animator> bossHolder;  // the frame: triggers "Transition", "Death"
  eng::ObjectRef projectile;           // bullet template
  eng::ObjectRef muzzle;               // where bullets leave
  float bulletSpeed = 4.f;             // units per second, handed to each bullet
  float spawnRate = 3.f;               // seconds between shots
  eng::ObjectRef victoryText;          // shown for the first 2.6 s of the death
  eng::ObjectRef silhouette;           // shown from rage until the death
  eng::ObjectRef colliderExplode;      // shown for 0.5 s during the explosion
  eng::ObjectRef explodePS;            // explosion particles
  eng::ObjectRef bossBG1, bossBG2;     // normal and rage backdrop
  eng::ClipHandle shootSound, bossLaugh1, bossLaugh2, deathSound, explosion, bossHurt;
  eng::ObjectRef bossCurtain;          // the intro curtain; its animator has the trigger "Curtain Off"
  eng::Ref<eng::Collider2D> col;       // the body's collider, off during the intro
  float BossSpeed = 1.f;               // playback speed of the motion outside an aim

  // --- run-time state ---
  int maxHealth = 0;
  bool dead = false;
  bool rage = false;
  eng::Ref<eng::ParticleSystem> par;      // ps's particle system
  eng::Ref<eng::Animator> bossParent;     // the motion, on this object
  eng::Ref<eng::AudioSource> audioSource;  // this object's; every boss sound plays on it
  eng::Ref<GameManager> gm;

  // --- lifecycle ---
  void start() override;

  // --- operations ---
  eng::Routine Cutscene();
  void Shoot();
  void Shooting();
  void Damage() override;
  void Escape() override;
  eng::Routine Death();
  void ParticlesOn();
  void ParticlesOff();

  eng::ObjectRef hitSparks() const override { return ps; }
  std::span<const eng::Operation> operations() const override;

private:
  int halfHealth() const { return maxHealth / 2; }
  void playOnly(const eng::ClipHandle& clip);  // stops whatever the source plays first
  void playOnce(const eng::ClipHandle& clip);
  void setMotionSpeed(float speed);
  // The fight's milestones in the log, so a run can be followed (and pictured) from outside.
  void say(const char* what);
};

}  // namespace game
