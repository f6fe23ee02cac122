/*
 * Works out the number from the time gathered since enabling.
 */
#include "game/fx/CountdownText.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace game {

void CountdownText::onEnable() {
  elapsed_ = 0.f;
  if (text) text->text = std::to_string(from);
}

void CountdownText::update() {
  elapsed_ += float(eng::Engine::get().time.deltaTime);
  const float step = seconds / float(std::max(1, from));
  // From 3 over 2 seconds, 0.7 s in gives 3 - 1 = 2; the floor then holds 1.
  const int shown = std::max(1, from - int(elapsed_ / step));
  if (text) text->text = std::to_string(shown);
}

}  // namespace game
