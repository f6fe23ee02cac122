#pragma once
// The one random generator of the engine. Every draw of the game goes through it so that a seed
// and an input script replay a run exactly. The generator (xoshiro128**) and the mapping to ranges
// are our own, not the standard library's distributions, whose results differ between library
// versions.
#include <cstdint>

namespace eng {

class Random {
public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  uint32_t next();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int32_t range(int32_t minInclusive, int32_t maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float value();

private:
  uint32_t s_[4];
  uint64_t seed_ = 1;
};

}  // namespace eng
