#include "game/boss/ExplodeOnClick.h"

#include "engine/core/Engine.h"
#include "engine/effects/ExplosionField.h"
#include "engine/effects/SpriteShatter.h"

namespace game {

std::span<const eng::Operation> ExplodeOnClick::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&ExplodeOnClick::Dhuzz>("Dhuzz")};
  return ops;
}

void ExplodeOnClick::start() { explodable = object().get<eng::SpriteShatter>(); }

void ExplodeOnClick::Dhuzz() {
  // Taken before the shatter: the shattered object goes, and with it this component's place.
  const glm::vec2 at(transform().position());
  if (explodable) explodable->shatter();
  if (auto* blast = eng::Engine::get().world.findOfType<eng::ExplosionField>()) blast->explodeAt(at);
}

}  // namespace game
