/*
 * Copies a stored integer into the label on its own object each frame, and logs a missing label
 * once at start.
 */
#include "game/second_game/ui/juiceValueSetter.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"

namespace game {

void juiceValueSetter::start() {
  if (!object().get<eng::Label>())
    eng::Engine::get().log.line("config fault: juiceValueSetter on \"" + object().path() +
                                "\" has no label to write; add a Label to the object");
  // Writes the number at once, so the label's scene text does not wait for an update.
  update();
}

void juiceValueSetter::update() {
  if (auto* label = object().get<eng::Label>())
    label->text = std::to_string(eng::Engine::get().settings.getInt("jugFilled"));
}

}  // namespace game
