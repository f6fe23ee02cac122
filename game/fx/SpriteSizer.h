#pragma once
// Scales its sprite on creation so that it spans half of the visible width on any screen.
#include "engine/scene/Component.h"

namespace game {

class SpriteSizer : public eng::ComponentOf<SpriteSizer> {
public:
  void start() override;

  void fitCameraWidth();
};

}  // namespace game
