#pragma once
// The run's level on a label, as the player counts: "LEVEL : " and the stored "Level" plus one,
// since the store counts the first level as 0. Rewritten every frame; the label is on the same
// object.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class level_setter : public eng::ComponentOf<level_setter> {
public:
  static std::string caption(int32_t storedLevel);

  void start() override;
  void update() override;
};

}  // namespace game
