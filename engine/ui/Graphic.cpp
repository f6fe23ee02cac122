#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Graphic::start() {
  // Checked at start, not awake: a builder adds the graphic and its rectangle in either order.
  if (object().get<RectTransform>()) return;
  Engine::get().log.line("UI fault: " + std::string(typeName()) + " on \"" + object().path() +
                         "\" has no RectTransform, so it is neither drawn nor hit; give the object one "
                         "(eng::rectOf(object).setRect(...)) in its scene builder");
}

}  // namespace eng
