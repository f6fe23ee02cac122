/*
 * Turns its object about z in proportion to multiplier, which Reset puts at 1, the wind-up raises
 * until round1 is set, and the coast then lowers.
 */
#include "game/second_game/ui/spiner.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace game {

std::span<const eng::Operation> spiner::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&spiner::Reset>("Reset")};
  return ops;
}

void spiner::start() { reducer = eng::Engine::get().random.range(kMinReducer, kMaxReducer); }

void spiner::fixedUpdate() {
  eng::Engine& e = eng::Engine::get();
  // While Space is held every step restarts the spin, so the wind-up gets going only on release.
  if (e.input.key(eng::Key::Space)) Reset();

  const float step = float(e.time.deltaTime);
  if (multiplier > 0)
    transform().rotateZ(multiplier * kDegreesPerUnit * step);
  else
    isStoped = true;

  if (multiplier < kFullSpeed && !round1) {
    multiplier += kWindUpPerStep;
  } else {
    round1 = true;
    // With reducer 0.5, a 0.02 second step takes off 0.2.
    if (multiplier > 0) multiplier -= reducer * kDegreesPerUnit * step;
  }
}

void spiner::Reset() {
  multiplier = 1;
  reducer = eng::Engine::get().random.range(kMinReducer, kMaxReducer);
  round1 = false;
  isStoped = false;
  spinStart = true;
}

}  // namespace game
