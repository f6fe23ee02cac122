// The pool behind objects and components: every size it serves, and the blocks it hands back out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/BlockPool.h"

namespace {

struct Taken {
  void* p;
  size_t bytes;
  unsigned char mark;
};

std::vector<Taken> takeEverySize() {
  std::vector<Taken> out;
  unsigned char mark = 1;
  // Every size class and its edges, a few blocks each, and past the largest class.
  for (size_t bytes = 1; bytes <= 1100; bytes += (bytes % 16 == 0 ? 1 : 15))
    for (int copy = 0; copy < 3; ++copy) {
      void* p = eng::detail::takeBlock(bytes);
      std::memset(p, mark, bytes);
      out.push_back({p, bytes, mark});
      mark = static_cast<unsigned char>(mark % 250 + 1);
    }
  return out;
}

TEST(BlockPoolTest, EverySizeGetsItsOwnAlignedRoomAndFreedBlocksComeBack) {
  std::vector<Taken> first = takeEverySize();
  for (const Taken& t : first) {
    SCOPED_TRACE(t.bytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t.p) % eng::detail::kBlockAlignment, 0u);
    // Nothing taken later wrote over it.
    const auto* bytes = static_cast<const unsigned char*>(t.p);
    EXPECT_TRUE(std::all_of(bytes, bytes + t.bytes, [&](unsigned char b) { return b == t.mark; }));
  }
  std::vector<void*> given;
  for (const Taken& t : first) {
    eng::detail::giveBlock(t.p, t.bytes);
    if (t.bytes <= 1024) given.push_back(t.p);
  }

  std::vector<Taken> second = takeEverySize();
#if !defined(__SANITIZE_THREAD__)
  // The same sizes again are served from what was given back.
  std::vector<void*> again;
  for (const Taken& t : second)
    if (t.bytes <= 1024) again.push_back(t.p);
  std::sort(given.begin(), given.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, given);
#endif
  for (const Taken& t : second) eng::detail::giveBlock(t.p, t.bytes);
}

}  // namespace
