/*
 * Turns numbers and words into label text, with two functors that format again only when their
 * number changes.
 */
#include "game/core/Format.h"

#include <algorithm>
#include <bit>
#include <cctype>

#include <charconv>

namespace game {

std::string shortestDecimal(float value) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string upper(std::string s) {
  // Taking unsigned char matters: toupper is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

const std::string& IntText::operator()(int64_t value) {
  // The optional starts empty, so even a first value of 0 is formatted.
  if (value_ != value) {
    value_ = value;
    text_ = prefix_ + std::to_string(value);
  }
  return text_;
}

const std::string& DecimalText::operator()(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  if (bits_ != bits) {
    bits_ = bits;
    text_ = shortestDecimal(value);
  }
  return text_;
}

}  // namespace game
