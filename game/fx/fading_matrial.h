#pragma once
// A sprite whose material fades from material1 to material2 and back, a triangle wave in game
// time: at material1 at 0 s, at material2 after duration, back at material1 after twice that.
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class fading_matrial : public eng::ComponentOf<fading_matrial> {
public:
  eng::Material material1, material2;
  float duration = 15.f;  // seconds from one material to the other
  eng::Ref<eng::SpriteRenderer> rend;  // its own, taken on creation
  float lerp = 0.f;  // where the fade is: 0 at material1, 1 at material2

  void awake() override;
  void update() override;
};

}  // namespace game
