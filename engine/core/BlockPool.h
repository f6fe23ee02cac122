#pragma once
// Memory for the scene's many small things: its objects and their components.
//
// A scene of the game is a few thousand objects and components made in one frame when it loads,
// and fruit and halves come and go all through play. Blocks of one size class are kept on a list
// of their own once freed and handed out again from it, a few instructions each way, where the
// general allocator searches its bins. Memory given to the pool stays with it for the run.
//
// Each thread keeps its own lists; a block freed on another thread than the one that took it is
// simply kept by that one. Blocks are aligned for any fundamental type: a class that asks for
// more must not come from here (ComponentOf checks). Under the address sanitizer a freed block
// is poisoned until it is handed out again; under the thread sanitizer every block goes to the
// general allocator.
#include <cstddef>
#include <new>

namespace eng::detail {

inline constexpr size_t kBlockAlignment = alignof(std::max_align_t);

void* takeBlock(size_t bytes);
void giveBlock(void* p, size_t bytes) noexcept;

}  // namespace eng::detail

namespace eng {

// For the containers every object carries (its children, its components): most hold a handful
// of pointers, and a scene load makes thousands of them at once.
template <class T> struct BlockAllocator {
  static_assert(alignof(T) <= detail::kBlockAlignment);
  using value_type = T;
  BlockAllocator() = default;
  template <class U> BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(detail::takeBlock(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { detail::giveBlock(p, n * sizeof(T)); }
  template <class U> bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

}  // namespace eng
