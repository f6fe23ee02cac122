/*
 * Fits the sprite to the main camera's view once, on waking; later camera or screen changes are
 * not followed.
 */
#include "game/fx/FullscreenSprite.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"

namespace game {

namespace {
constexpr float kSpare = 3.f;  // world units beyond the screen's longer side
}

void FullscreenSprite::awake() {
  const eng::Camera* cam = eng::Camera::main();
  if (!spriteRenderer || !cam) {
    eng::Engine::get().log.line(object().path() +
                                ": FullscreenSprite needs spriteRenderer set and a main camera in the scene");
    return;
  }
  const float h = 2.f * cam->orthographicSize;
  const float w = h * cam->aspect();
  const glm::vec2 sprite = spriteRenderer->size;
  const bool wide = w >= h;
  const float side = wide ? w : h;
  const float art = wide ? sprite.x : sprite.y;
  // Art without extent would divide by zero, so position and scale stay untouched.
  if (art <= 0.f) return;
  // Orthographic size 5 at aspect 0.5 views 5 by 10; art 6.5 tall gives 13 / 6.5 = 2.
  const float factor = (side + kSpare) / art;

  transform().setPosition(glm::vec3(0.f));
  const glm::vec3 s = transform().localScale();
  transform().setLocalScale(glm::vec3(s.x * factor, s.y * factor, 0.f));
}

}  // namespace game
