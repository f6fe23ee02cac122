#include "game/play/stopAndPlayDeath.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialController.h"

namespace game {

namespace {
// A bee that has just appeared cannot be hit at once, nor one that has just died.
constexpr double kArmAfterActivation = 2.0;
constexpr double kArmAfterDeath = 3.0;
}  // namespace

std::span<const eng::Operation> stopAndPlayDeath::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&stopAndPlayDeath::playNow>("playNow"),
      eng::op<&stopAndPlayDeath::EC>("EC"),
      eng::op<&stopAndPlayDeath::DC>("DC"),
  };
  return ops;
}

void stopAndPlayDeath::onEnable() {
  ctime = 0.f;
  if (animBee) animBee->setBool("die", false);
  invoke("EC", kArmAfterActivation);
}

// A bee that leaves by any other way than the blade (the level ends, the field is cleared for a
// boss) takes its hint with it.
void stopAndPlayDeath::onDisable() {
  if (beeTut) beeTut->setActive(false);
}

void stopAndPlayDeath::update() {
  if (ctime >= timeReqForTut) {
    if (!once) {
      once = true;
      if (beeTut) beeTut->setActive(true);
    }
  } else {
    ctime += float(eng::Engine::get().time.deltaTime);
  }
}

void stopAndPlayDeath::playNow() {
  if (GameManager::tutorialMode && tc) tc->t3 = true;
  auto* voice = object().get<eng::AudioSource>();
  if (voice) voice->stop();
  if (beeTut) beeTut->setActive(false);
  once = false;
  ctime = 0.f;
  if (voice && deathSound) voice->playOneShot(deathSound);
  invoke("DC", kArmAfterDeath);
}

void stopAndPlayDeath::EC() {
  if (bxc) bxc->setEnabled(true);
}

void stopAndPlayDeath::DC() {
  if (bxc) bxc->setEnabled(true);
}

}  // namespace game
