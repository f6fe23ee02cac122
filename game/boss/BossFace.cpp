/*
 * Four named operations each pass one of the scene's sprite names to a single setter, which
 * changes the face renderer.
 */
#include "game/boss/BossFace.h"

#include "engine/render/SpriteRenderer.h"

namespace game {

std::span<const eng::Operation> BossFace::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&BossFace::FaceNormal>("FaceNormal"),
      eng::op<&BossFace::FaceHit>("FaceHit"),
      eng::op<&BossFace::FaceAngry>("FaceAngry"),
      eng::op<&BossFace::FaceDead>("FaceDead"),
  };
  return ops;
}

void BossFace::FaceNormal() { wear(normal); }
void BossFace::FaceHit() { wear(hit); }
void BossFace::FaceAngry() { wear(angry); }
void BossFace::FaceDead() { wear(dead); }

void BossFace::wear(const std::string& sprite) {
  // An empty sprite name keeps the look already worn, so a state left unset does not blank the
  // face.
  if (face && !sprite.empty()) face->sprite = sprite;
}

}  // namespace game
