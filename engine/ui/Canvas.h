#pragma once
// The root of an interface: a fixed space of reference units scaled onto the screen.
//
// The whole reference rectangle always fits the screen, centred, at one uniform scale
// (scale = min(width / 1080, height / 1920) for the default reference); the rest of the screen is
// letterbox. Layout therefore never depends on the phone: a widget at canvas (540, 960) is in the
// middle of every screen. Canvas units have their origin at the lower left, like screen pixels.
//
// Canvases draw in sortingOrder (higher on top, so it also takes presses first), equal orders in
// hierarchy order. A canvas inside another canvas is just a rectangle of the outer one.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas : public ComponentOf<Canvas> {
public:
  glm::vec2 referenceResolution{1080.f, 1920.f};  // canvas units
  int sortingOrder = 0;

  void onEnable() override;
  void onDisable() override;

  struct Scaling {
    float scale = 1.f;        // screen pixels per canvas unit
    glm::vec2 offset{0.f};    // screen pixels of canvas (0, 0)
  };
  static Scaling scalingFor(glm::vec2 reference, int screenWidth, int screenHeight);
  Scaling scaling() const;  // on the engine's current screen

  Rect rect() const { return {{0.f, 0.f}, referenceResolution}; }
  glm::vec2 canvasToScreen(glm::vec2 canvasPoint) const;
  glm::vec2 screenToCanvas(glm::vec2 screenPixels) const;
  Rect canvasToScreen(const Rect& canvasRect) const;
  // False for a canvas nested in another: the outer one lays it out and draws it.
  bool isRootCanvas() const;
};

}  // namespace eng
