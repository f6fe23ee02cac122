/*
 * Turns the frame's pixel drag into a signed rate; the one-argument overload only supplies the
 * running engine's values to the other.
 */
#include "engine/input/DragAxes.h"

#include <set>
#include <string>

#include "engine/core/Engine.h"

namespace eng {

float DragAxes::axis(std::string_view name) const {
  Engine& e = Engine::get();
  return axis(name, e.input, e.screenHeight, e.time.unscaledDeltaTime);
}

float DragAxes::axis(std::string_view name, const Input& input, int screenHeight, double unscaledDeltaTime) const {
  int index;
  if (name == "Mouse X") index = 0;
  else if (name == "Mouse Y") index = 1;
  else {
    static std::set<std::string, std::less<>> told;
    // The engine test comes first, so a name read while no engine exists is not marked as told and
    // can still be logged later.
    if (Engine::exists() && told.insert(std::string(name)).second)
      Engine::get().log.line("no drag axis named \"" + std::string(name) + "\"; the axes are \"Mouse X\" and \"Mouse Y\"");
    return 0.f;
  }
  // A zero-length frame (the first, or a resumed one) carries no rate to speak of.
  if (screenHeight <= 0 || unscaledDeltaTime <= 0) return 0.f;
  const float pixels = input.drag()[index];
  // A 54-pixel drag on a 1080-pixel screen in 0.02 seconds gives 0.05 / 0.02 = 2.5 at sensitivity
  // 1.
  return float(pixels / screenHeight / unscaledDeltaTime) * sensitivity;
}

}  // namespace eng
