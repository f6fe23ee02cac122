#pragma once
// Identities of objects and components that are safe to keep across frames.
//
// A handle is a slot index and the generation the slot had when the handle was taken. When the
// thing is destroyed its slot's generation moves on, so every old handle reads as empty from
// then on instead of pointing at freed memory. Generation 0 is never used: a default handle is
// empty.
#include <cstdint>
#include <functional>

namespace eng {

struct Id {
  uint32_t index = 0;
  uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  friend bool operator==(Id a, Id b) = default;
};

struct IdHash {
  size_t operator()(Id id) const { return std::hash<uint64_t>{}((uint64_t(id.index) << 32) | id.generation); }
};

}  // namespace eng
