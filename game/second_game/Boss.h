#pragma once
// The run's boss and what belongs to it: the end marker that calls it in, the seeds it throws and
// the pieces of it that fly into the jug after it shatters.
//
// The boss rides the level container down, hovers once it is below 4.2 and throws seeds at a
// period that shortens with the level. Its health grows with the level; at zero it shatters and
// the flow controller completes the level. Where the period formula reaches 0 or less (level 60 on,
// the endless level 1000 among them) a repeating call could never be scheduled; the boss throws
// at the period of the last table level instead, the fastest a player has met.
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class AudioSource;
class CapsuleCollider2D;
class Slider;
}  // namespace eng

namespace game {

class MyGameManager;
class canves_click;
class SASPlayer;
class ExplodeOnClick;

class boss0 : public eng::ComponentOf<boss0> {
public:
  static constexpr float kHoverBelow = 4.2f;
  static constexpr float kStopThrowingAt = 5.f;
  static constexpr int kFastestTableLevel = 30;
  static constexpr double kTauntFirst = 2, kTauntPeriod = 20;

  // The period of the seed throws at a stored level for a boss whose scene period is above 2.
  static float levelFireRate(int level);
  static float levelHealth(int level);

  // --- scene data ---
  float Health = 0.f;
  float fireRate = 3.f;
  eng::ObjectRef blut;
  eng::ObjectRef blutPos1, blutPos2;
  eng::Ref<MyGameManager> gm;
  eng::ObjectRef newParent;
  eng::ObjectRef helathSlider;
  bool seedfall = false;
  eng::Ref<canves_click> canvesclick;
  eng::Ref<SASPlayer> playerScript;
  eng::Ref<eng::Slider> healthSlider;
  eng::Ref<eng::AudioSource> ad, ad2;
  eng::ClipHandle haha, prut;
  eng::ObjectRef boss_bg_ad;
  eng::Ref<ExplodeOnClick> ec;
  bool tush2 = false;
  float hahaGen = 4.f;
  eng::Ref<eng::CapsuleCollider2D> Player;
  eng::ObjectRef createdObjec, createdObjec2;

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void audio_play();
  void seadFall();
  void blut2();
  void Demage();
  void panelFalse();

  std::span<const eng::Operation> operations() const override;
};

// A seed: a short hop up and to the right, then a spinning fall at the level's seed speed.
class sead : public eng::ComponentOf<sead> {
public:
  static constexpr double kHopSeconds = 0.4;

  bool tt = false;
  float downspeed = -0.2f;
  bool tush = false;

  void start() override;
  void update() override;

  void ss();

  std::span<const eng::Operation> operations() const override;
};

// A piece of the shattered boss: once physics has brought it into the jug's corner it drops
// straight into the jug and counts as juice.
class bossCutt : public eng::ComponentOf<bossCutt> {
public:
  eng::Ref<MyGameManager> gm;
  float x = 2.3f;
  glm::vec3 posToMove{-2.3f, -1.2f, 0.f};
  glm::vec3 posToMove2{-2.3f, -10.f, 0.f};
  float speed = 7.f;

  void start() override;
  void update() override;
};

// What is left of a beaten boss: when the shatter takes the boss away, pieces of its flesh burst
// out towards the jug (each a bossCutt), so the fight pays juice like the fruit did. Pieces that
// fly the other way fall off the screen and are cleared after kPieceLife.
class BossSpoils : public eng::ComponentOf<BossSpoils> {
public:
  static constexpr double kPieceLife = 6;

  std::vector<eng::ObjectRef> pieces;  // templates, each with a 3D rigid body and a bossCutt
  int count = 12;

  void onDestroy() override;
};

// The level's end marker: it rides the container and calls the boss in once, below -5.1.
class WinningImage : public eng::ComponentOf<WinningImage> {
public:
  static constexpr float kFireBelow = -5.1f;

  eng::Ref<MyGameManager> gm;
  eng::ObjectRef newParent;
  eng::Ref<canves_click> canvesclick;
  bool gameCompleat1 = false;

  void start() override;
  void update() override;

  void gameCompleat();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
