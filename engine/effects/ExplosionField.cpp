/*
 * Adds to each reached body's velocity instead of replacing it, so blasts stack with motion
 * already there.
 */
#include "engine/effects/ExplosionField.h"

#include "engine/effects/ShatterFragment.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"

namespace eng {

void ExplosionField::explodeAt(glm::vec2 worldPoint) {
  // The negated test also rejects a NaN radius, and it keeps the division by radius below from
  // meeting zero.
  if (!(radius > 0.f)) return;
  const glm::vec2 source = worldPoint - glm::vec2(0.f, upwardsModifier);
  for (ShatterFragment* f : ShatterFragment::live()) {
    if (f->destroyed()) continue;
    Rigidbody2D* body = f->object().get<Rigidbody2D>();
    if (!body || !body->isActiveAndEnabled()) continue;
    const glm::vec2 at = body->position();
    const float distance = glm::distance(at, worldPoint);
    if (distance > radius) continue;
    const glm::vec2 away = at - source;
    const float length = glm::length(away);
    const glm::vec2 direction = length > 1e-6f ? away / length : glm::vec2(0.f, 1.f);
    // With force 6 and radius 6, a fragment 3 units away gains 3 units per second.
    body->setVelocity(body->velocity() + direction * (force * (1.f - distance / radius)));
  }
}

}  // namespace eng
