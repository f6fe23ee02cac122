#pragma once
// A wheel that the player sets spinning: it winds up to full speed, then coasts down at a rate
// drawn afresh for every spin, so no two spins stop alike. Space (held) or Reset starts a spin.
//
// The wind-up adds a fixed amount per physics step, not per second, which is how the wheel feels
// the same at any frame rate: physics steps come at a fixed 50 a second of game time. A wheel
// left alone from the start only slows down from its resting speed. Where it stops means
// nothing to the code; the art under it says what it landed on.
#include "engine/scene/Component.h"

namespace game {

class spiner : public eng::ComponentOf<spiner> {
public:
  static constexpr float kFullSpeed = 50.f;       // multiplier at the top of the wind-up
  static constexpr float kDegreesPerUnit = 20.f;  // degrees per second per unit of multiplier
  static constexpr float kWindUpPerStep = 0.1f;
  static constexpr float kMinReducer = 0.01f, kMaxReducer = 0.5f;

  // --- scene data ---
  float reducer = 0;     // deceleration factor, drawn on creation and with every spin
  float multiplier = 1;  // spin factor
  bool round1 = true;    // the wind-up is over
  bool isStoped = false;
  bool spinStart = false;

  // --- lifecycle ---
  void start() override;
  void fixedUpdate() override;

  // --- operations ---
  void Reset();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
