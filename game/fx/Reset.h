#pragma once
// A test key: R reloads the scene that is loaded, to try a level again from its start.
#include "engine/scene/Component.h"

namespace game {

class Reset : public eng::ComponentOf<Reset> {
public:
  void update() override;
};

}  // namespace game
