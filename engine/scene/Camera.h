#pragma once
// The orthographic camera of a 2D game. Viewport points run 0..1 from the bottom left of what the
// camera sees; screen points are pixels from the bottom left; world units are the scene's.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

class Camera : public ComponentOf<Camera> {
public:
  float orthographicSize = 5.f;  // half the view height, world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};

  static Camera* main();

  float aspect() const;  // width / height of the screen
  glm::vec3 viewportToWorld(const glm::vec3& viewport) const;  // z: distance in front of the camera
  glm::vec3 worldToViewport(const glm::vec3& world) const;
  glm::vec3 screenToWorld(const glm::vec3& screen) const;
  glm::vec3 worldToScreen(const glm::vec3& world) const;
  glm::vec3 viewportToScreen(const glm::vec3& viewport) const;
  glm::vec3 screenToViewport(const glm::vec3& screen) const;
  float viewWidth() const { return orthographicSize * 2.f * aspect(); }
  float viewHeight() const { return orthographicSize * 2.f; }
};

}  // namespace eng
