#include "game/core/TutorialController.h"

#include "engine/core/Engine.h"

namespace game {

std::span<const eng::Operation> TutorialController::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&TutorialController::secondTut>("secondTut")};
  return ops;
}

void TutorialController::secondTut() {
  // Until the tip sequence exists, the call is only recorded where a maintainer (and a test) can
  // see it.
  eng::Engine::get().log.line("secondTut");
}

}  // namespace game
