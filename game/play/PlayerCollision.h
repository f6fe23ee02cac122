#pragma once
// The player's knife: it spins and squashes under the finger, keeps its health and health bar,
// and sorts every contact by the other object's tag (fruit is cut, hurdles and bombs hurt, bees
// die, hearts heal, the boss's body is worn down while the blade rests on it).
//
// Hurdles, bombs, bees and hearts are small trees whose tagged collider sits two levels below the
// object that goes away, so the knife acts on the collider's grandparent. The boss, the fruit and
// the customers are reached through the small interfaces BossTarget, CutTarget, JuiceColour and
// CustomerMood, found on the objects the contacts name.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/Format.h"

namespace eng {
class Animator;
class AudioSource;
class Image;
class ParticleSystem;
}  // namespace eng

namespace game {

class GameManager;
class TutorialController;

class PlayerCollision : public eng::ComponentOf<PlayerCollision> {
public:
  // --- scene data ---
  eng::ObjectRef playerBase;                 // the part that spins; carries the spin sound
  std::vector<eng::ClipHandle> CutSound;     // one is picked at random per cut
  eng::ObjectRef knifeImage;                 // hidden at game over, shown again by Review / knif_active
  float bossDamageRate = 0.5f;               // least time between two damage ticks on the boss
  eng::Ref<eng::ParticleSystem> fruitCutPS;  // juice spray while the blade is inside a fruit
  eng::ObjectRef splashBG;                   // template of the splash left on each cut fruit
  eng::ObjectRef goDownObj;                  // shown when the knife dies; may be absent
  eng::Ref<TutorialController> tc;
  eng::Ref<eng::Component> cm;  // the customer manager (a CustomerMood)
  eng::Ref<eng::Image> healthbar;
  eng::Ref<eng::Animator> BGAnimator;  // the backdrop's, with the bool "shake"
  eng::ClipHandle adPowerUpTaken;
  eng::ObjectRef Boom;  // bomb explosion, shown for 2 s

  // --- run-time state ---
  eng::Ref<GameManager> gm;                  // found by its tag on creation
  eng::Ref<eng::AudioSource> rotationSound;  // playerBase's
  eng::Ref<eng::AudioSource> CutSource;      // the knife's own: cuts and pick-ups
  bool isDead = false;                       // never set here; the knife-return effect clears it
  float nextTime = 0.f;                      // game time of the earliest next boss damage tick
  eng::Color currentColour;                  // of the last cut fruit
  eng::ObjectRef beeHurdle;                  // the bee being killed, until destroyBee hides it
  float playerHealth = 80.f;
  float healthPercentaage = 0.f;

  // --- lifecycle ---
  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider2D& other) override;
  void onTriggerExit(eng::Collider2D& other) override;
  void onCollisionEnter(eng::Collision2D& c) override;
  void onCollisionStay(eng::Collision2D& c) override;
  void onCollisionExit(eng::Collision2D& c) override;

  // --- operations ---
  void checkHealthPercent();
  void Review();
  void knif_active();
  void GameOver();
  void playerHitBossBullet();
  void bgAnimationStop();
  void BoomDisable();
  void destroyBee();
  void goDownobjDisabler();

  std::span<const eng::Operation> operations() const override;

private:
  void cut(eng::Object& fruit);
  void hit(eng::Collider2D& hazard);
  void takeDamage(bool angersCustomers);
  void shake();
  double gameTime() const;

  // Where the death effect sits on the knife, so that a second death (after a revive) shows it
  // at the knife again rather than wherever the first one left it.
  eng::ObjectRef goDownParent_;
  glm::vec3 goDownLocal_{0.f};
  glm::quat goDownLocalRotation_{1.f, 0.f, 0.f, 0.f};
  DecimalText healthShown_;  // the health logged every frame, formatted again only when it moves
};

}  // namespace game
