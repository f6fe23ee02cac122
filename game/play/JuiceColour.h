#pragma once
// The juice colour of a fruit, as its holder knows it (the holder's passColour). The knife tints
// its spray and splash with it; the holder component implements this alongside eng::ComponentOf.
#include "engine/scene/Camera.h"

namespace game {

class JuiceColour {
public:
  virtual ~JuiceColour() = default;
  virtual eng::Color juiceColour() const = 0;
};

}  // namespace game
