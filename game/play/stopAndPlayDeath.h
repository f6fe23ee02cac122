#pragma once
// The bee: its collider is armed a moment after it flies in (and again after its death, ready for
// its next visit), its hint shows once when it has lived long enough, and its death hook silences
// the buzz and plays the death sound.
#include <span>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Animator;
class BoxCollider2D;
}  // namespace eng

namespace game {

class TutorialController;

class stopAndPlayDeath : public eng::ComponentOf<stopAndPlayDeath> {
public:
  // --- scene data ---
  eng::ClipHandle deathSound;
  eng::Ref<eng::BoxCollider2D> bxc;
  eng::Ref<eng::Animator> animBee;  // bool "die"
  eng::Ref<TutorialController> tc;
  float timeReqForTut = 6.f;
  eng::ObjectRef beeTut;  // the bee's hint

  // --- run-time state ---
  float ctime = 0.f;  // seconds lived since activation or the last death
  bool once = false;  // the hint has been shown

  // --- lifecycle ---
  void onEnable() override;
  void onDisable() override;
  void update() override;

  // --- operations ---
  // The death hook: the scene calls it once the knife has set "die".
  void playNow();
  void EC();
  void DC();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
