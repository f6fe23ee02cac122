#pragma once
// Boxes by where they are, for "which of these boxes might touch this one" asked many times a
// step about boxes that all move every step.
//
// A uniform grid rebuilt from scratch each step: each box is listed under every cell it covers, and
// the cells are hashed into buckets sorted in two counting passes, so a rebuild is a few integer
// operations per box and allocates nothing once the vectors have grown. There are two buckets per
// entry: a query mostly finds its own cells' boxes and an empty bucket elsewhere, and the rebuild's
// clearing and summing of the buckets stays short (with four buckets an entry, that cost more than
// the emptier buckets saved the lookups). Boxes that would cover too many cells sit in a list of
// their own that every query reports. A query reports each box listed under the cells it covers,
// some more than once and some that do not overlap: the caller tests the real boxes and must not
// mind repeats.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng::detail {

class ProbeGrid {
public:
  void clear();
  void add(uint32_t index, glm::vec2 lo, glm::vec2 hi);
  void finish();  // after the last add, before the first query

  template <class Fn> void query(glm::vec2 lo, glm::vec2 hi, Fn&& fn) const {
    for (uint32_t i : oversize_) fn(i);
    visitCells(cellsOf(lo, hi), nullptr, fn);
  }
  // Either of two boxes (a body's old and new place far apart): a cell both cover is looked at once.
  template <class Fn> void query(glm::vec2 lo, glm::vec2 hi, glm::vec2 lo2, glm::vec2 hi2, Fn&& fn) const {
    for (uint32_t i : oversize_) fn(i);
    const Cells first = cellsOf(lo, hi);
    if (visitCells(first, nullptr, fn)) return;
    visitCells(cellsOf(lo2, hi2), &first, fn);
  }

private:
  struct Cells {
    int32_t x0, y0, x1, y1;
    int64_t count() const { return int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1); }
    bool holds(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  };
  // The boxes under the cells, but for those in `done`; true when it answered with every box.
  template <class Fn> bool visitCells(const Cells& c, const Cells* done, Fn& fn) const {
    if (c.count() > kMaxCells) {
      // A query as big as that is cheaper answered by every box than by the cells.
      for (const Entry& e : staged_) fn(e.index);
      return true;
    }
    for (int32_t y = c.y0; y <= c.y1; ++y)
      for (int32_t x = c.x0; x <= c.x1; ++x) {
        if (done && done->holds(x, y)) continue;
        const uint32_t h = hashOf(x, y);
        const uint32_t b = h & mask_;
        // The whole hash tells most other cells sharing the bucket apart.
        for (uint32_t k = starts_[b]; k < starts_[b + 1]; ++k)
          if (sorted_[k].hash == h) fn(sorted_[k].index);
      }
    return false;
  }

  static constexpr float kCellSize = 4.f;  // world units: a few times the size of a typical body
  // Cells are counted from this many below zero, so that truncating is flooring: one conversion and
  // no correction. 2^20 cells is 4 million units either way, far beyond any level; past it every
  // box shares the last cell (a query there reports more, never fewer). Any cell numbering that
  // never decreases with the coordinate finds every overlap, rounding included.
  static constexpr float kCellLimit = 1048576.f;
  static constexpr int64_t kMaxCells = 16;
  struct Entry {
    uint32_t hash;
    uint32_t index;
  };
  static int32_t cellOf(float v) {
    float c = v * (1.f / kCellSize);
    if (!(c > -kCellLimit)) c = -kCellLimit;  // NaN lands here too
    if (c > kCellLimit) c = kCellLimit;
    return int32_t(c + kCellLimit);
  }
  static Cells cellsOf(glm::vec2 lo, glm::vec2 hi) { return {cellOf(lo.x), cellOf(lo.y), cellOf(hi.x), cellOf(hi.y)}; }
  static uint32_t hashOf(int32_t x, int32_t y) { return uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u; }

  std::vector<Entry> staged_;
  std::vector<uint32_t> oversize_;
  std::vector<uint32_t> starts_{0, 0};  // per bucket, and one past the last
  std::vector<Entry> sorted_;           // bucket by bucket
  std::vector<uint32_t> fill_;
  uint32_t mask_ = 0;
};

}  // namespace eng::detail
