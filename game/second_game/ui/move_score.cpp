#include "game/second_game/ui/move_score.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"

namespace game {

void move_score::update() {
  eng::Engine& e = eng::Engine::get();
  if (!target) {
    e.world.destroy(object());
    return;
  }
  const glm::vec3 to = target->transform.position();
  const glm::vec3 from = transform().position();
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  const float step = speed * float(e.time.deltaTime);
  // The last step lands exactly on the target, so the arrival test below can ask for equality.
  transform().setPosition(distance <= step || distance == 0 ? to : from + gap / distance * step);
  if (transform().position() == to) e.world.destroy(object());
}

}  // namespace game
