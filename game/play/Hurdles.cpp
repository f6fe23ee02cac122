/*
 * Scales the step by the frame's length, so the speed holds at any frame rate.
 */
#include "game/play/Hurdles.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace game {

void Hurdles::update() {
  const float dy = moveSpeed * float(eng::Engine::get().time.deltaTime);
  transform().translateInWorld(glm::vec3(0.f, -dy, 0.f));
}

}  // namespace game
