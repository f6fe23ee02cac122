#include "game/second_game/ui/level_setter.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"

namespace game {

std::string level_setter::caption(int32_t storedLevel) {
  // In 64 bits: a store that holds the largest level still reads as a number, not a wrap.
  return "LEVEL : " + std::to_string(int64_t(storedLevel) + 1);
}

void level_setter::start() {
  if (!object().get<eng::Label>())
    eng::Engine::get().log.line("config fault: level_setter on \"" + object().path() +
                                "\" has no label to write; add a Label to the object");
  update();
}

void level_setter::update() {
  if (auto* label = object().get<eng::Label>()) label->text = caption(eng::Engine::get().settings.getInt("Level"));
}

}  // namespace game
