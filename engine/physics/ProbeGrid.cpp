/*
 * Entries are staged by add(), then finish() counting-sorts them by bucket into the arrays that
 * small queries read.
 */
#include "engine/physics/ProbeGrid.h"

#include <algorithm>
#include <bit>

namespace eng::detail {

void ProbeGrid::clear() {
  staged_.clear();
  oversize_.clear();
}

void ProbeGrid::add(uint32_t index, glm::vec2 lo, glm::vec2 hi) {
  const Cells c = cellsOf(lo, hi);
  if (c.count() > kMaxCells) {
    oversize_.push_back(index);
    return;
  }
  for (int32_t y = c.y0; y <= c.y1; ++y)
    for (int32_t x = c.x0; x <= c.x1; ++x) staged_.push_back({hashOf(x, y), index});
}

void ProbeGrid::finish() {
  // A power of two lets a mask pick the bucket: 20 entries ask for 40 buckets and get 64, mask 63.
  const uint32_t buckets = std::bit_ceil(uint32_t(std::max<size_t>(16, 2 * staged_.size())));
  mask_ = buckets - 1;
  starts_.assign(buckets + 1, 0);
  // Counting one slot up makes the running sum leave starts_[b] at bucket b's first entry: counts
  // 2, 0, 3 become 0, 2, 2, 5.
  for (const Entry& e : staged_) ++starts_[(e.hash & mask_) + 1];
  for (uint32_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
  sorted_.resize(staged_.size());
  // Filled from each bucket's end down, so a bucket lists its boxes in the order they came.
  std::vector<uint32_t>& fill = fill_;
  fill.assign(starts_.begin() + 1, starts_.end());
  for (auto it = staged_.rbegin(); it != staged_.rend(); ++it) sorted_[--fill[it->hash & mask_]] = *it;
}

}  // namespace eng::detail
