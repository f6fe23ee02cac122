/*
 * Swaps the sprite's picture for a random entry of bg on each ChangeBG call, which does nothing
 * unless awake() has found the renderer.
 */
#include "game/play/ChangeBackground.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

std::span<const eng::Operation> ChangeBackground::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&ChangeBackground::ChangeBG>("ChangeBG")};
  return ops;
}

void ChangeBackground::awake() {
  sr = object().get<eng::SpriteRenderer>();
  if (!sr) eng::Engine::get().log.line(object().path() + ": ChangeBackground needs a SpriteRenderer on its own object");
}

void ChangeBackground::ChangeBG() {
  eng::Engine& e = eng::Engine::get();
  if (!sr) return;
  if (bg.empty()) {
    e.log.line(object().path() + ": ChangeBackground has no pictures to choose from; fill bg");
    return;
  }
  // Relies on range() leaving out its upper bound; the picture already showing may be drawn again.
  sr->sprite = bg[size_t(e.random.range(0, int32_t(bg.size())))];
}

}  // namespace game
