/*
 * Turns showings into blasts through one flag: onEnable sets it and the next fixedUpdate uses it
 * up, so several showings in between give one blast.
 */
#include "engine/effects/ExplosionOnShow.h"

#include "engine/core/Engine.h"
#include "engine/effects/ExplosionField.h"
#include "engine/scene/Object.h"

namespace eng {

void ExplosionOnShow::onEnable() { pending_ = true; }

void ExplosionOnShow::fixedUpdate() {
  if (!pending_) return;
  pending_ = false;
  if (auto* blast = Engine::get().world.findOfType<ExplosionField>()) blast->explodeAt(glm::vec2(transform().position()));
}

}  // namespace eng
