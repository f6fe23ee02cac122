#pragma once
// Numbers and words as the game writes them into labels.
//
// Labels that show a number are written every frame, while the number changes a few times a level;
// IntText and DecimalText keep the text made for the last number so that a frame whose number is
// the same copies the text instead of formatting it again. They keep one number each, so the
// label is still written every frame: a caption that something else overwrote in between is put
// right at the next frame, as before.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace game {

// The fewest digits that read back as the same float: 0.5 is "0.5", 1 is "1", 0.1f is "0.1" and
// not "0.100000001". Labels that echo a tuning value show what was typed.
std::string shortestDecimal(float value);

// Words are shown in capitals whatever case the list holds them in.
std::string upper(std::string s);

// `prefix` and the number in decimal: "Score: 875".
class IntText {
public:
  explicit IntText(std::string prefix = {}) : prefix_(std::move(prefix)) {}
  const std::string& operator()(int64_t value);

private:
  std::string prefix_;
  std::optional<int64_t> value_;
  std::string text_;
};

// shortestDecimal, made again only for a float of other bits: 0 and -0 read differently, and a NaN
// is not unequal to itself here.
class DecimalText {
public:
  const std::string& operator()(float value);

private:
  std::optional<uint32_t> bits_;
  std::string text_;
};

}  // namespace game
