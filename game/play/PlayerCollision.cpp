/*
 * Runs the knife: each frame sets its spin, sound pitch, squash and health bar, while physics
 * contacts decide what a touch does. Trigger contacts are sorted by tag into cutting fruit, taking
 * a hit, stunning a bee or healing; solid contacts wear down the boss at a limited rate. Hurdles,
 * bombs and boss bullets all end in takeDamage, which calls GameOver when the health is used up.
 * Effects shown here are switched off later by name through invoke, so start must run first to
 * find the manager, the sound sources and the goDownObj home.
 */
#include "game/play/PlayerCollision.h"
#include "game/core/Visibility.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/boss/BossTarget.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialController.h"
#include "game/play/CustomerMood.h"
#include "game/play/CutTarget.h"
#include "game/play/JuiceColour.h"

namespace game {

namespace {
constexpr float kPressedSpin = -1000.f;  // degrees per second; negative turns the blade clockwise
constexpr float kIdleSpin = -440.f;
constexpr float kPressedPitch = 0.6f;
constexpr float kIdlePitch = 0.3f;
// From full size the blade needs about ten frames of touch to reach the squashed scale.
constexpr float kSquashStep = 0.01f;  // per frame, not per second
constexpr float kSquashedScale = 0.9f;
constexpr float kHitDamage = 20.f;
constexpr float kFullHealth = 100.f;
constexpr float kSplashAlpha = 0.25f;


// Hurdles, bombs, bees and hearts carry their tagged collider two levels below their root.
eng::Object* rootOf(eng::Collider2D& c) {
  // Null when the collider sits less than two levels deep; callers then skip the root but carry on
  // with the rest.
  eng::Object* parent = c.object().parent();
  return parent ? parent->parent() : nullptr;
}

}  // namespace

std::span<const eng::Operation> PlayerCollision::operations() const {
  // Static because the returned span only points at the table. The invoke calls below use these
  // same strings, so a name must change in both places.
  static constexpr eng::Operation ops[] = {
      eng::op<&PlayerCollision::checkHealthPercent>("checkHealthPercent"),
      eng::op<&PlayerCollision::Review>("Review"),
      eng::op<&PlayerCollision::knif_active>("knif_active"),
      eng::op<&PlayerCollision::GameOver>("GameOver"),
      eng::op<&PlayerCollision::playerHitBossBullet>("playerHitBossBullet"),
      eng::op<&PlayerCollision::bgAnimationStop>("bgAnimationStop"),
      eng::op<&PlayerCollision::BoomDisable>("BoomDisable"),
      eng::op<&PlayerCollision::destroyBee>("destroyBee"),
      eng::op<&PlayerCollision::goDownobjDisabler>("goDownobjDisabler"),
  };
  return ops;
}

// ---------------------------------------------------------------------------------------------
// Creation and every frame

void PlayerCollision::start() {
  eng::Engine& e = eng::Engine::get();
  // A scale left at zero would make KnifeDrag ignore every drag.
  e.time.setTimeScale(1);
  if (eng::Object* o = e.world.findWithTag("GameManager")) gm = o->get<GameManager>();
  if (!gm) e.log.line(object().path() + ": PlayerCollision found no GameManager on an object tagged \"GameManager\"");
  // Two separate sources: update keeps changing the pitch of the base's one, while cut and
  // power-up sounds play from the knife's own and keep their pitch.
  if (playerBase) rotationSound = playerBase->get<eng::AudioSource>();
  CutSource = object().get<eng::AudioSource>();
  if (gm && gm->isPlaying && rotationSound) rotationSound->pitch = 0.f;

  // GameOver detaches this object, so its parent and local placement are kept here for putting it
  // back before a later game over.
  if (goDownObj) {
    goDownParent_ = goDownObj->parent();
    goDownLocal_ = goDownObj->transform.localPosition();
    goDownLocalRotation_ = goDownObj->transform.localRotation();
  }
}

void PlayerCollision::update() {
  eng::Engine& e = eng::Engine::get();
  const bool playing = gm && gm->isPlaying;
  const bool touching = e.input.touchCount() > 0;
  const bool pressed = touching || e.input.mouseButton(0);

  if (playing) {
    // Only a touch squashes the blade; a mouse press changes just spin and pitch. While a touch is
    // held at the limit, shrinking and growing steps alternate, so the scale hovers around 0.9.
    glm::vec3 s = transform().localScale();
    if (touching && s.x > kSquashedScale) {
      s.x -= kSquashStep;
      s.y -= kSquashStep;
    } else if (s.x < 1.f) {
      s.x += kSquashStep;
      s.y += kSquashStep;
    }
    transform().setLocalScale(s);
  }

  // Outside play the blade still turns at its idle speed, but with pitch 0.
  float spin = kIdleSpin;
  float pitch = 0.f;
  if (playing) {
    spin = pressed ? kPressedSpin : kIdleSpin;
    pitch = pressed ? kPressedPitch : kIdlePitch;
  }
  if (playerBase) playerBase->transform.rotateZ(spin * float(e.time.deltaTime));
  if (rotationSound) rotationSound->pitch = pitch;

  checkHealthPercent();
}

// Update calls this every frame, so code that changes playerHealth need not refresh the bar.
// Health 80 gives 80 percent and a fill of 0.8.
void PlayerCollision::checkHealthPercent() {
  healthPercentaage = playerHealth / 100.f * 100.f;
  eng::Engine::get().log.line(healthShown_(healthPercentaage));
  if (healthbar) healthbar->setFillAmount(healthPercentaage / 100.f);
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PlayerCollision::onTriggerEnter(eng::Collider2D& other) {
  eng::Engine& e = eng::Engine::get();
  eng::Object& o = other.object();
  if (o.compareTag("Fruit")) {
    cut(o);
  } else if (o.compareTag("Hurdle")) {
    hit(other);
  } else if (o.compareTag("HurdleBomb")) {
    // The blast has its own object, since hit destroys the bomb's root straight away.
    show(Boom, true);
    invoke("BoomDisable", 2);
    hit(other);
  } else if (o.compareTag("Bee")) {
    e.platform.vibrate();
    eng::Object* bee = rootOf(other);
    // Remembered in a field because the delayed destroyBee takes no argument. The two seconds
    // leave time for the die animation; a bee costs no health.
    beeHurdle = bee;
    if (bee)
      if (auto* anim = bee->get<eng::Animator>()) anim->setBool("die", true);
    invoke("destroyBee", 2);
  } else if (o.compareTag("PowerupHeart")) {
    if (CutSource && adPowerUpTaken) CutSource->playOneShot(adPowerUpTaken);
    playerHealth = kFullHealth;
    if (eng::Object* heart = rootOf(other)) e.world.destroy(*heart);
  }
}

void PlayerCollision::onTriggerExit(eng::Collider2D& other) {
  if (other.object().compareTag("Fruit") && fruitCutPS) fruitCutPS->stop();
}

// Starts the fruit's own cut, then plays the knife's side of it: spray, splash and sound.
// MyCollect's knifeCut only raises flags, so the halves appear in its next update.
void PlayerCollision::cut(eng::Object& fruit) {
  eng::Engine& e = eng::Engine::get();
  if (auto* target = fruit.get<CutTarget>()) {
    target->knifeCut();
  } else {
    e.log.line(fruit.path() + ": a \"Fruit\" object needs its cut-halves component for the knife to cut it");
  }
  // Without a juice holder above the fruit, the colour of the previous cut stays in use.
  if (auto* juice = fruit.getInParent<JuiceColour>()) currentColour = juice->juiceColour();

  if (fruitCutPS) {
    fruitCutPS->startColor = currentColour;
    fruitCutPS->play();
  }
  if (splashBG) {
    e.world.instantiate(*splashBG, fruit.transform.position(), glm::quat(1.f, 0.f, 0.f, 0.f), &fruit);
    // The template takes the colour after the copy is made, so each splash shows the juice of
    // the cut before it.
    if (auto* ps = splashBG->get<eng::ParticleSystem>())
      ps->startColor = {currentColour.r, currentColour.g, currentColour.b, kSplashAlpha};
  }

  // The size test covers an empty sound list. A source that is still playing is left alone, so
  // quick cuts do not stack their sounds.
  const int pick = e.random.range(0, int(CutSound.size()));
  if (CutSource && size_t(pick) < CutSound.size() && !CutSource->isPlaying())
    CutSource->playOneShot(CutSound[size_t(pick)]);
}

// The hazard's root goes on first contact, even in the tutorial, where takeDamage leaves the
// health unchanged.
void PlayerCollision::hit(eng::Collider2D& hazard) {
  eng::Engine& e = eng::Engine::get();
  shake();
  e.platform.vibrate();
  if (eng::Object* root = rootOf(hazard)) e.world.destroy(*root);
  takeDamage(true);
}

// Leaves customers calm and destroys nothing, unlike a hurdle hit.
void PlayerCollision::playerHitBossBullet() {
  eng::Engine::get().platform.vibrate();
  shake();
  takeDamage(false);
}

void PlayerCollision::takeDamage(bool angersCustomers) {
  if (GameManager::tutorialMode) {
    // The tutorial's hurdles teach, they do not hurt.
    if (tc) tc->secondTut();
    return;
  }
  // The test uses the health before the hit: 100 drops to 80, 60, 40 and 20, and the fifth hit
  // finds 20 and ends the game. That last hit skips the customers' anger.
  const float before = playerHealth;
  playerHealth -= kHitDamage;
  if (before <= kHitDamage) {
    GameOver();
  } else if (angersCustomers) {
    // The cast yields null both for an empty cm and for one without a mood, and the reaction is
    // then skipped.
    if (auto* mood = dynamic_cast<CustomerMood*>(cm.get())) mood->angryForSomeTime();
  }
}

// The flag is a bool, not a trigger, so it has to be cleared again a tenth of a second later.
void PlayerCollision::shake() {
  if (BGAnimator) BGAnimator->setBool("shake", true);
  invoke("bgAnimationStop", 0.1);
}

double PlayerCollision::gameTime() const {
  // Contacts arrive inside a physics step, whose clock is the step's, not the frame's.
  const eng::Time& t = eng::Engine::get().time;
  return t.inFixedStep ? t.fixedTime : t.time;
}

void PlayerCollision::onCollisionEnter(eng::Collision2D& c) {
  if (!c.object().compareTag("Boss")) return;
  if (auto* boss = c.object().getInParent<BossTarget>())
    if (eng::ObjectRef sparks = boss->hitSparks())
      if (auto* ps = sparks->get<eng::ParticleSystem>()) ps->play();
}

// Called repeatedly while touching, so nextTime spaces the damage: with a rate of 0.5, damage at
// 2.0 blocks more until the clock passes 2.5.
void PlayerCollision::onCollisionStay(eng::Collision2D& c) {
  if (!c.object().compareTag("Boss")) return;
  const double now = gameTime();
  if (now <= nextTime) return;
  nextTime = float(now + bossDamageRate);
  if (auto* boss = c.object().getInParent<BossTarget>()) boss->Damage();
}

void PlayerCollision::onCollisionExit(eng::Collision2D& c) {
  if (!c.object().compareTag("Boss")) return;
  auto* boss = c.object().getInParent<BossTarget>();
  if (!boss) return;
  if (eng::ObjectRef sparks = boss->hitSparks())
    if (auto* ps = sparks->get<eng::ParticleSystem>()) ps->stop();
  boss->Escape();
}

// ---------------------------------------------------------------------------------------------
// Hooks for revive, bullets and the knife-return effect

void PlayerCollision::Review() { show(knifeImage, true); }

// Does the same as Review under another operation name; neither touches the capsule collider.
void PlayerCollision::knif_active() { show(knifeImage, true); }

void PlayerCollision::GameOver() {
  show(knifeImage, false);
  if (auto* own = object().get<eng::CapsuleCollider2D>()) own->setEnabled(false);
  if (goDownObj) {
    // After an earlier game over the object is still detached at the old spot. Going home with its
    // saved local placement brings it back to the knife before it is shown and released again.
    if (eng::Object* home = goDownParent_.get(); home && goDownObj->parent() != home) {
      goDownObj->setParent(home, false);
      goDownObj->transform.setLocalPosition(goDownLocal_);
      goDownObj->transform.setLocalRotation(goDownLocalRotation_);
    }
    goDownObj->setActive(true);
    // Detached, it stays where the knife died while the knife itself is hidden.
    goDownObj->setParent(nullptr, true);
    invoke("goDownobjDisabler", 4);
  }
  if (gm) gm->LevelFailed();
}

void PlayerCollision::bgAnimationStop() {
  if (BGAnimator) BGAnimator->setBool("shake", false);
}

void PlayerCollision::BoomDisable() { show(Boom, false); }

// Hides the bee rather than destroying it.
void PlayerCollision::destroyBee() { show(beeHurdle, false); }

void PlayerCollision::goDownobjDisabler() { show(goDownObj, false); }

}  // namespace game
