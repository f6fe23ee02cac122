/*
 * Produces repeatable pseudo-random numbers with xoshiro128**, its state filled from one seed by
 * SplitMix64 and advanced by each draw, so the order of calls matters too.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    uint64_t v = splitmix(x);
    s_[i] = uint32_t(v);
    s_[i + 1] = uint32_t(v >> 32);
  }
}

uint32_t Random::next() {
  const uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int32_t Random::range(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
  // The high half of the product stays below span, so hi is excluded: for 0 to 10, a draw of
  // 0x80000000 gives 5.
  return int32_t(int64_t(lo) + int64_t((uint64_t(next()) * span) >> 32));
}

// Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
float Random::value() { return float(next() >> 8) / float(0xFFFFFF); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace eng
