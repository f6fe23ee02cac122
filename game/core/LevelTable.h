#pragma once
// Each level's top descent speed, jugs to fill and bee period.
#include <optional>

namespace game {

struct LevelParameters {
  float moveSpeed;
  float jugsToFill;
  float beeDifficulty;
};

// Levels of 0 or below have no row: the scene's own values stand.
std::optional<LevelParameters> levelParameters(int level);

// Progress points for a full progress bar.
inline constexpr float kScorePerJug = 946.f;

}  // namespace game
