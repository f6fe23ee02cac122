#include "game/fx/AliBoundariesOrthographic.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "game/core/Spawning.h"

namespace game {

namespace {
constexpr float kBottomRoom = 1.5f;   // above the bottom edge, for the jug
constexpr float kBossTopRoom = 1.9f;  // below the top edge while the boss's health display shows

// Low limit first, then the high one, so limits that cross on a tiny screen still give an answer.
float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The world-space box around the sprite's rectangle as its object is placed now.
glm::vec2 boundsSize(const eng::SpriteRenderer& sr) {
  const eng::Transform& t = sr.object().transform;
  const glm::vec2 half = sr.size * 0.5f;
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (const glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y), glm::vec2(-half.x, half.y),
                                 glm::vec2(half.x, half.y)}) {
    const glm::vec3 w = t.transformPoint(glm::vec3(corner, 0.f));
    lo = glm::min(lo, glm::vec2(w));
    hi = glm::max(hi, glm::vec2(w));
  }
  return hi - lo;
}
}  // namespace

void AliBoundariesOrthographic::start() {
  eng::Engine& e = eng::Engine::get();
  if (!MainCamera || !sp) {
    e.log.line(object().path() + ": AliBoundariesOrthographic needs MainCamera and sp set");
    return;
  }
  // Depth 0 in front of the camera: the corner at the camera's own depth.
  const glm::vec3 corner = MainCamera->screenToWorld({float(e.screenWidth), float(e.screenHeight), 0.f});
  screenBounds = {corner.x, corner.y};
  const glm::vec2 size = boundsSize(*sp);
  objectWidth = size.x * 0.5f;
  objectHeight = size.y;
}

void AliBoundariesOrthographic::lateUpdate() {
  glm::vec3 p = transform().position();
  const glm::vec2 b = screenBounds;
  p.x = clampTo(p.x, objectWidth - b.x, b.x - objectWidth);
  p.y = clampTo(p.y, objectHeight + kBottomRoom - b.y, b.y - objectHeight);
  if (Spawning::bossHere) {
    p.x = clampTo(p.x, objectWidth - b.x, b.x - objectWidth);
    p.y = clampTo(p.y, objectHeight - b.y, b.y - (objectHeight + kBossTopRoom));
  }
  transform().setPosition(p);
}

}  // namespace game
