#include "game/fx/SpriteSizer.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"

namespace game {

void SpriteSizer::start() { fitCameraWidth(); }

void SpriteSizer::fitCameraWidth() {
  auto* sr = object().get<eng::SpriteRenderer>();
  const eng::Camera* cam = eng::Camera::main();
  if (!sr || !cam || sr->size.x <= 0.f) return;
  // Our renderer has no texture filtering to choose: the front end rasterises the vector art at
  // the size it is drawn, so there is no smoothing to switch off.
  const eng::Engine& e = eng::Engine::get();
  const double visibleWidth = double(cam->orthographicSize) * 2.0 / double(e.screenHeight) * double(e.screenWidth);
  const double s = visibleWidth * 0.5 / double(sr->size.x);
  transform().setLocalScale(glm::vec3(float(s), float(s), 0.f));
}

}  // namespace game
