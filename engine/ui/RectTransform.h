#pragma once
// Where an interface object sits: a rectangle placed inside its parent's rectangle by anchors.
//
// The anchors are fractions of the parent's rectangle (0,0 its lower left, 1,1 its upper right).
// When both anchors are one point, the object keeps its own size (sizeDelta) and sits at
// anchoredPosition from that point; when they span an area, the object stretches with the parent
// and sizeDelta is what it adds to that area. The pivot, a fraction of the object's own rectangle,
// is the point that anchoredPosition places and that rotation and scale turn about.
//
// Units are canvas units: a canvas is 1080 x 1920 of them whatever the screen (Canvas.h), so a
// layout made once fits every phone. The object's Transform supplies rotation and scale, never
// position: an interface object is moved through anchoredPosition, or setScreenPosition().
#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace eng {

class RectTransform : public ComponentOf<RectTransform> {
public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.f};  // canvas units, from the anchors' reference point to the pivot
  glm::vec2 sizeDelta{100.f};       // canvas units: the size, less the span of the anchors

  // --- building ---
  // A fixed-size box centred at (centreX, centreY), measured from the parent's lower-left corner.
  RectTransform& setRect(float centreX, float centreY, float width, float height);
  // Fills the parent, less the given margins.
  RectTransform& stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Pins the pivot to a fraction of the parent: setAnchored({1, 1}, {1, 1}, {-20, -20}, {200, 80}) is a
  // 200 x 80 box whose upper-right corner sits 20 units in from the parent's upper-right corner.
  RectTransform& setAnchored(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);

  // The corners' distances from their anchors; setting one keeps the other corner in place.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot); }
  void setOffsetMin(glm::vec2 value);
  void setOffsetMax(glm::vec2 value);

  // --- computed from the parents, now ---
  // The rectangle in the object's own space (origin at the pivot, rotation and scale undone).
  Rect rect() const;
  // Axis-aligned bounds in canvas units; empty when the object is under no canvas.
  std::optional<Rect> canvasRect() const;
  // The pivot in screen pixels (origin bottom left); empty when under no canvas.
  std::optional<glm::vec2> screenPosition() const;
  // Moves the object (through anchoredPosition) so that its pivot lands on a screen point.
  void setScreenPosition(glm::vec2 screenPixels);
  // A screen point in the space of rect(); empty when under no canvas.
  std::optional<glm::vec2> screenToLocal(glm::vec2 screenPixels) const;
};

// The object's RectTransform, added when it has none: builders call this before laying out.
RectTransform& rectOf(Object& object);

}  // namespace eng
