#pragma once
// The boss's face, which its character's animation changes: each state of the character calls one
// of these operations as it begins (a menacing look, a grimace while the blade grinds it, a roar
// in rage, knocked-out eyes at the death).
#include <span>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class BossFace : public eng::ComponentOf<BossFace> {
public:
  // --- scene data ---
  eng::Ref<eng::SpriteRenderer> face;
  std::string normal, hit, angry, dead;  // sprite names

  // --- operations ---
  void FaceNormal();
  void FaceHit();
  void FaceAngry();
  void FaceDead();

  std::span<const eng::Operation> operations() const override;

private:
  void wear(const std::string& sprite);
};

}  // namespace game
