#pragma once
// Numbers and words as the game writes them into labels.
#include <string>

namespace game {

// The fewest digits that read back as the same float: 0.5 is "0.5", 1 is "1", 0.1f is "0.1" and
// not "0.100000001". Labels that echo a tuning value show what was typed.
std::string shortestDecimal(float value);

// Words are shown in capitals whatever case the list holds them in.
std::string upper(std::string s);

}  // namespace game
