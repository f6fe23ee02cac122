#include "game/core/LevelTable.h"

namespace game {

std::optional<LevelParameters> levelParameters(int level) {
  switch (level) {
    case 1: return LevelParameters{1.5f, 1, 60};
    case 2: return LevelParameters{1.8f, 2, 50};
    case 3: return LevelParameters{2.f, 2, 45};
    case 4: return LevelParameters{2.5f, 3, 40};
    case 5: return LevelParameters{3.f, 3, 40};
    case 6: return LevelParameters{3.5f, 3, 40};
    case 7: return LevelParameters{4.f, 4, 40};
    case 8: return LevelParameters{4.5f, 4, 30};  // 4.5, not 5: level 8 is meant to be a breather
    case 9: return LevelParameters{5.f, 4, 30};
    case 10: return LevelParameters{5.f, 5, 30};
    default: break;
  }
  if (level >= 11) return LevelParameters{5.f, float(level - 6), 40};  // the bee eases off again
  return std::nullopt;
}

}  // namespace game
