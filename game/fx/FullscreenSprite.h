#pragma once
// Centres its sprite on the world origin and scales it, keeping its proportions, to cover the
// longer side of the screen with 3 world units to spare. Done before any component's first frame,
// so nothing ever sees the backdrop at its art size.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class FullscreenSprite : public eng::ComponentOf<FullscreenSprite> {
public:
  eng::Ref<eng::SpriteRenderer> spriteRenderer;

  void awake() override;
};

}  // namespace game
