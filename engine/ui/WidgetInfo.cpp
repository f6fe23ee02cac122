#include "engine/ui/WidgetInfo.h"

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace eng {

std::optional<std::string> widgetText(const Object& o) {
  if (const Label* l = o.get<Label>()) return l->text;
  return std::nullopt;
}

std::optional<float> widgetFill(const Object& o) {
  // An image drawn whole has no fill to speak of; a bar is an image with a fill method.
  if (const Image* i = o.get<Image>(); i && i->fillMethod != FillMethod::None) return i->fillAmount();
  if (const Slider* s = o.get<Slider>()) return s->normalizedValue();
  return std::nullopt;
}

std::optional<bool> widgetInteractable(const Object& o) {
  for (Component* c : o.components())
    if (auto* s = dynamic_cast<const Selectable*>(c); s && !c->destroyed()) return s->interactable;
  return std::nullopt;
}

}  // namespace eng
