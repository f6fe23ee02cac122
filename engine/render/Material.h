#pragma once
// What a renderer draws with: a texture from the art catalogue, a tint, and where the texture
// starts. Scrolling backgrounds move the offset; fades interpolate two materials.
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Camera.h"

namespace eng {

struct Material {
  std::string texture;
  Color color{1, 1, 1, 1};
  glm::vec2 textureOffset{0.f};  // in texture lengths; the texture repeats
  glm::vec2 textureScale{1.f};

  // Property-wise interpolation, as a renderer would blend two materials.
  static Material lerp(const Material& a, const Material& b, float t);
};

inline Material Material::lerp(const Material& a, const Material& b, float t) {
  Material m = t < 0.5f ? a : b;
  m.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
             a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
  m.textureOffset = a.textureOffset + (b.textureOffset - a.textureOffset) * t;
  m.textureScale = a.textureScale + (b.textureScale - a.textureScale) * t;
  return m;
}

}  // namespace eng
