#pragma once
// What the run's knife does to what it meets, sorted by the other object's tag:
//   "RunFruit"     the fruit is cut (frute_cut.destory_obj) and counted (cut_Sound), with a cut sound
//   "RunObstacle"  the obstacle explodes (obstical.destory_obj) and the knife takes the hit
//   "RunSeed"      the seed is spent and the knife takes the hit
//   "RunBossAlarm" the knife came up close under the boss, who answers with a seed from its
//                  second hand (boss0.blut2), at most once per kAlarmCooldown
// A hit is Health_demage, which ends the run; the knife takes only the first of them, so two
// obstacles met in one swipe do not bring up game over twice.
//
// Nothing counts while a cover is up (the loading overlay, the home and privacy panels): the
// level's clock and its obstacles already run behind them, and a knife the player cannot see or
// steer must not be cut down, or cut fruit, unseen.
//
// In the boss phase the knife throws blades upwards (KnifeVolley); a blade that meets the boss
// ("RunBoss") is one hit on it (boss0.Demage).
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class AudioSource;
}

namespace game {

class MyGameManager;
class boss0;

class KnifeContacts : public eng::ComponentOf<KnifeContacts> {
public:
  static constexpr double kAlarmCooldown = 1.5;

  eng::Ref<MyGameManager> gm;
  eng::Ref<eng::AudioSource> source;
  eng::ClipHandle cutClip, hitClip;
  bool hit = false;
  std::vector<eng::ObjectRef> covers;

  void start() override;
  void onTriggerEnter(eng::Collider2D& other) override;

private:
  bool covered() const;
  double nextAlarm_ = 0;
};

// Throws a blade from the knife every `period` while a boss is fighting and the knife is whole.
class KnifeVolley : public eng::ComponentOf<KnifeVolley> {
public:
  eng::ObjectRef blade;  // template; carries a BladeFlight
  float period = 1.f / 30.f;  // a blade every other frame at 60 a second
  glm::vec3 muzzle{0.f, 1.2f, 0.f};  // from the knife's position

  void update() override;

private:
  double nextShot_ = 0;
};

// A thrown blade: it flies up and is one hit on the boss it meets.
class BladeFlight : public eng::ComponentOf<BladeFlight> {
public:
  static constexpr float kGoneAbove = 11.f;

  float speed = 22.f;

  void update() override;
  void onTriggerEnter(eng::Collider2D& other) override;
};

}  // namespace game
