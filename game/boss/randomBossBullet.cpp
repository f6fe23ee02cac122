/*
 * Picks one sprite name at random when the bullet starts; an empty list leaves the renderer's
 * sprite as it is.
 */
#include "game/boss/randomBossBullet.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void randomBossBullet::start() {
  auto* sr = object().get<eng::SpriteRenderer>();
  if (!sr || Bullets.empty()) return;
  sr->sprite = Bullets[size_t(eng::Engine::get().random.range(0, int(Bullets.size())))];
}

}  // namespace game
