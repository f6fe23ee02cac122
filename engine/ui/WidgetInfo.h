#pragma once
// What the state dump shows of an object's widgets: the text of its label, the fill of its image
// (or the position of its slider), whether its control takes presses. Empty when the object has
// no such widget.
#include <optional>
#include <string>

namespace eng {

class Object;

std::optional<std::string> widgetText(const Object& object);
// A filled image's fill amount, else a slider's normalised value, 0..1.
std::optional<float> widgetFill(const Object& object);
// A button's, toggle's or slider's interactable flag.
std::optional<bool> widgetInteractable(const Object& object);

}  // namespace eng
