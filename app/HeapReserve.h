#pragma once
// Room on the heap for a scene load, asked of the system once, at start.
//
// A load builds the new scene while the old one's memory is still held (the world frees it over
// the frames after), so for a moment the heap holds two scenes. Memory the system hands over for
// the first time costs a page fault for each page when it is first written: a few hundred of
// them in the load's frame. Growing the heap by a scene's worth at start, writing it once and
// keeping what is freed (instead of handing it back to the system) moves that cost to start-up.
#include <cstddef>

namespace app {

// Nothing where the allocator is not glibc's: elsewhere its own policy stands.
void reserveHeap(size_t bytes);

}  // namespace app
