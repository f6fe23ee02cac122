#pragma once
// Gives a bullet one of several looks, so a volley does not read as copies of one shot.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class randomBossBullet : public eng::ComponentOf<randomBossBullet> {
public:
  // --- scene data ---
  std::vector<std::string> Bullets;  // sprite names

  // --- lifecycle ---
  void start() override;
};

}  // namespace game
