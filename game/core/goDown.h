#pragma once
// The descent controller: the knife stays put and the level moves. It slides the scrolling
// container straight down, starting each level slow and speeding up in tenths while the player
// plays, up to the level's top speed. The current speed is published class-wide because the
// spawn director ties its fruit period to it.
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class GameManager;

class goDown : public eng::ComponentOf<goDown> {
public:
  static constexpr float kStartSpeed = 1.5f;  // world units per second
  static constexpr float kSpeedStep = 0.1f;

  // --- scene data ---
  eng::Ref<GameManager> gm;  // source of the level's top speed and of isPlaying
  bool stop = true;          // while true the container stays still; play start clears it

  // --- run-time state ---
  float maxSpeed = 0.f;         // this level's top speed, taken from the controller
  float gmSpeed = kStartSpeed;  // current descent speed, world units per second
  // The current speed for everyone else, written every frame. It starts at the start speed so
  // that a reader in the first frames of a scene never sees a stopped level.
  static inline float SgmSpeed = kStartSpeed;

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void IncreaseSpeed();
  void delayCheck();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
