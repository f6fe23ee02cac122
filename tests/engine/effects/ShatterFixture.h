#pragma once
// Pictures to break, and what the front ends would draw of them. A picture is a sprite with a
// SpriteShatter on it; `drawnAt` says where a renderer puts a point of its art in the world, which
// is what the pieces must agree with the unbroken picture about.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/effects/ShatterFragment.h"
#include "engine/effects/SpriteShatter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "support/EngineFixture.h"

namespace test {

// What a SpriteRenderer shows, as drawing needs it: its object's world matrix and its own fields.
struct Drawn {
  glm::mat4 toWorld{1.f};
  glm::vec2 size{1.f};
  glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
  bool flipX = false, flipY = false;

  static Drawn of(const eng::SpriteRenderer& sr) {
    return {sr.transform().localToWorld(), sr.size, sr.uvRect, sr.flipX, sr.flipY};
  }
  // The world point where the art point (u, v) (fractions from the art's bottom left) is drawn:
  // the part of the art stretched over the quad, mirrored within it by the flips.
  glm::vec2 drawnAt(glm::vec2 art) const {
    glm::vec2 s = (art - glm::vec2(uvRect.x, uvRect.y)) / glm::vec2(uvRect.z - uvRect.x, uvRect.w - uvRect.y);
    if (flipX) s.x = 1.f - s.x;
    if (flipY) s.y = 1.f - s.y;
    return glm::vec2(toWorld * glm::vec4((s - 0.5f) * glm::abs(size), 0.f, 1.f));
  }
};

struct ShatterFixture : EngineFixture {
  // A sprite of `size` world units at `at`, ready to break into a grid of pieces.
  eng::SpriteShatter& picture(const std::string& name, glm::vec2 at, glm::vec2 size = {2.f, 2.f},
                              eng::Object* parent = nullptr) {
    engine.sprites.add("boss", {"boss.svg", {2.f, 2.f}});
    eng::Object& o = world().create(name, parent);
    o.transform.setLocalPosition(glm::vec3(at, 0.f));
    auto& sr = o.add<eng::SpriteRenderer>();
    sr.sprite = "boss";
    sr.size = size;
    return o.add<eng::SpriteShatter>();
  }
  std::vector<eng::ShatterFragment*> fragments() const { return engine.world.findAllOfType<eng::ShatterFragment>(); }
};

}  // namespace test
