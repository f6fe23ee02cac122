#pragma once
// The immediate-mode overlay: text that components ask for each frame, in screen pixels, drawn
// by the front end on top of everything (the frame-rate display, the clock widget). Cleared at
// the start of every frame.
#include <string>
#include <vector>

#include "engine/scene/Camera.h"

namespace eng {

struct OverlayLabel {
  float x, y, w, h;  // screen pixels, origin top left as immediate-mode overlays measure
  std::string text;
  int fontSize;
  Color color;
  bool anchorUpperLeft = true;
};

class Overlay {
public:
  void label(OverlayLabel l) { labels_.push_back(std::move(l)); }
  const std::vector<OverlayLabel>& labels() const { return labels_; }
  void clear() { labels_.clear(); }

private:
  std::vector<OverlayLabel> labels_;
};

}  // namespace eng
