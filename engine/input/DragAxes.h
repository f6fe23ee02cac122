#pragma once
// Named drag axes: "Mouse X" and "Mouse Y" give this frame's pointer drag as a rate, in screen
// heights per second times a sensitivity. A rate, not a distance, so that a reader who multiplies
// by the frame time gets the same travel at any frame rate; screen heights, so that the same
// swipe moves things equally far on any display. Nothing is held: both axes read 0.
#include <string_view>

namespace eng {

class Input;

struct DragAxes {
  float sensitivity = 1.f;

  // An unknown name reads 0 and is logged once per name, as a misspelt axis would otherwise be a
  // silent dead control.
  float axis(std::string_view name) const;

  // The same from explicit inputs, for callers that hold them.
  float axis(std::string_view name, const Input& input, int screenHeight, double unscaledDeltaTime) const;
};

}  // namespace eng
