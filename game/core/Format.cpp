#include "game/core/Format.h"

#include <charconv>

namespace game {

std::string shortestDecimal(float value) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace game
