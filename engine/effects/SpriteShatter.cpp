#include "engine/effects/SpriteShatter.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/effects/ShatterFragment.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

std::span<const Operation> SpriteShatter::operations() const {
  static constexpr Operation ops[] = {op<&SpriteShatter::shatter>("shatter")};
  return ops;
}

void SpriteShatter::fault(const char* what) {
  if (warned_) return;
  warned_ = true;
  Engine::get().log.line("config fault: SpriteShatter on \"" + object().path() + "\" " + what);
}

void SpriteShatter::shatter() {
  if (shattered_) {
    fault("was shattered already; it breaks once, and its object is gone at the end of that frame");
    return;
  }
  if (object().destroyed()) {
    fault(
        "is on an object destroyed this frame, which draws nothing more; shatter it instead of destroying "
        "it (shattering removes the object)");
    return;
  }
  const SpriteRenderer* sr = object().get<SpriteRenderer>();
  if (!sr || sr->sprite.empty()) {
    fault("has no SpriteRenderer with a sprite to break; add one to its object and name its sprite");
    return;
  }
  shattered_ = true;
  Engine& e = Engine::get();

  // The placement the front ends draw with: a turn, two axis lengths and a horizontal mirror.
  const glm::mat4 m = transform().localToWorld();
  const glm::vec2 ax(m[0]), ay(m[1]);
  const bool mirrored = ax.x * ay.y - ax.y * ay.x < 0.f;
  const glm::vec2 right = mirrored ? -ax : ax;
  const glm::quat turn = glm::angleAxis(std::atan2(right.y, right.x), glm::vec3(0.f, 0.f, 1.f));
  const glm::vec2 lengths(glm::length(ax), glm::length(ay));

  const glm::ivec2 grid(std::max(columns, 1), std::max(rows, 1));
  const glm::vec2 size = glm::abs(sr->size);
  const glm::vec2 cell = size / glm::vec2(grid);
  const glm::vec2 pieceSize = cell * lengths;
  // Neighbouring boxes that meet edge to edge overlap by Box2D's skin, which would shove them
  // apart on the first step: the collider stops short of the edge by the skin.
  const glm::vec2 inset(std::min(2.f * b2_polygonRadius, pieceSize.x * 0.5f),
                        std::min(2.f * b2_polygonRadius, pieceSize.y * 0.5f));
  const glm::vec4 uv = sr->uvRect;
  const glm::vec2 uvCell = glm::vec2(uv.z - uv.x, uv.w - uv.y) / glm::vec2(grid);
  const Color color = sr->useMaterial ? Color{sr->color.r * sr->material.color.r, sr->color.g * sr->material.color.g,
                                              sr->color.b * sr->material.color.b, sr->color.a * sr->material.color.a}
                                      : sr->color;

  for (int j = 0; j < grid.y; ++j)
    for (int i = 0; i < grid.x; ++i) {
      // Cell (i, j) counts from the bottom left of the quad in the object's own space.
      const glm::vec2 local = -size * 0.5f + (glm::vec2(i, j) + 0.5f) * cell;
      if (skipCorners && size.x > 0.f && size.y > 0.f) {
        const glm::vec2 q = local / (size * 0.5f);
        if (glm::dot(q, q) > 1.f) continue;
      }
      // A flipped sprite shows the mirrored column (row) of its art in each cell.
      const int a = sr->flipX ? grid.x - 1 - i : i;
      const int b = sr->flipY ? grid.y - 1 - j : j;

      Object& piece = e.world.create(object().name() + " fragment");
      // Inactive until it is complete, so that its body and fixtures are made once, from the fields
      // set below.
      piece.setActive(false);
      piece.layer = object().layer;
      piece.transform.setLocalPosition(glm::vec3(m * glm::vec4(local, 0.f, 1.f)));
      piece.transform.setLocalRotation(turn);

      auto& art = piece.add<SpriteRenderer>();
      art.sprite = sr->sprite;
      art.color = color;
      art.size = pieceSize;
      art.uvRect = {uv.x + float(a) * uvCell.x, uv.y + float(b) * uvCell.y, uv.x + float(a + 1) * uvCell.x,
                    uv.y + float(b + 1) * uvCell.y};
      art.sortingLayer = sr->sortingLayer;
      art.sortingOrder = sr->sortingOrder;
      art.flipX = sr->flipX != mirrored;
      art.flipY = sr->flipY;

      auto& body = piece.add<Rigidbody2D>();
      body.setUseAutoMass(true);
      body.setAngularVelocity(e.random.range(-spin, spin));
      auto& box = piece.add<BoxCollider2D>();
      box.setSize(pieceSize - inset);
      box.setDensity(density);
      box.setCategoryBits(categoryBits);
      box.setMaskBits(maskBits);

      auto& fragment = piece.add<ShatterFragment>();
      fragment.lifetime = lifetime;
      fragment.fadeSeconds = fadeSeconds;
      piece.setActive(true);
    }
  e.world.destroy(object());
}

}  // namespace eng
