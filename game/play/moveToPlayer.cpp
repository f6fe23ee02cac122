/*
 * Steps its object toward the target at a pace independent of frame rate, and hands over to
 * PlayerCollision once a step lands.
 */
#include "game/play/moveToPlayer.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "game/play/PlayerCollision.h"

namespace game {

namespace {
// Positions this close count as the same place.
constexpr float kSamePlace = 1e-10f;

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= maxStep || len == 0.f) return to;
  return from + d / len * maxStep;
}
}  // namespace

void moveToPlayer::update() {
  if (!target) return;
  const glm::vec3 goal = target->transform.position();
  const glm::vec3 now = moveTowards(transform().position(), goal, speed * float(eng::Engine::get().time.deltaTime));
  transform().setPosition(now);
  // This compares a squared distance, so 1e-10 means within 0.00001 units; moveTowards returns the
  // goal itself on the last step, which gives 0.
  if (glm::distance2(now, goal) >= kSamePlace) return;
  if (playerCol) {
    playerCol->knif_active();
    playerCol->isDead = false;
  }
  eng::Engine::get().world.destroy(object());
}

}  // namespace game
