#pragma once
// Text in a rectangle. The front end lays the glyphs out; the model keeps what to show and how.
//
// Labels are captions, so by default they do not take presses: a score over a button, or a word
// over the play field, lets the press through to what lies below. Set raycastTarget to make one
// block.
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Label : public GraphicOf<Label> {
public:
  std::string text;
  int fontSize = 48;  // canvas units, the height of a line
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = true;  // break lines at the rectangle's width; off: one line that may overflow

  Label() {
    raycastTarget = false;
    color = {0.196f, 0.196f, 0.196f, 1.f};
  }
};

}  // namespace eng
