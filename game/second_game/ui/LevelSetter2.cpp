/*
 * Writes the stored level to the label beside it, in start() and again every frame, so a changed
 * level needs no signal.
 */
#include "game/second_game/ui/LevelSetter2.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"

namespace game {

std::string LevelSetter2::caption(int32_t storedLevel, bool oneHai) {
  // Widened before the addition, so 2147483647 becomes 2147483648 without overflow.
  return std::to_string(int64_t(storedLevel) + (oneHai ? 0 : 1));
}

void LevelSetter2::start() {
  if (!object().get<eng::Label>())
    eng::Engine::get().log.line("config fault: LevelSetter2 on \"" + object().path() +
                                "\" has no label to write; add a Label to the object");
  update();
}

void LevelSetter2::update() {
  if (auto* label = object().get<eng::Label>())
    label->text = caption(eng::Engine::get().settings.getInt("Level"), oneHai);
}

}  // namespace game
