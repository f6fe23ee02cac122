#pragma once
// The run's level as a bare number on a label: the stored "Level" as it stands when `oneHai` is
// set, or as the player counts (plus one) when it is not, for the places that show the coming
// level. Rewritten every frame; the label is on the same object.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class LevelSetter2 : public eng::ComponentOf<LevelSetter2> {
public:
  // --- scene data ---
  bool oneHai = false;

  static std::string caption(int32_t storedLevel, bool oneHai);

  void start() override;
  void update() override;
};

}  // namespace game
