#include "engine/core/BlockPool.h"

#include <array>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block on a free list, and a chunk's part not yet handed out, are poisoned: touching one is
// reported as a use after free would be.
#define TAMBLOR_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TAMBLOR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TAMBLOR_POISON(p, n) ((void)(p), (void)(n))
#define TAMBLOR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng::detail {

#if defined(__SANITIZE_THREAD__)

// The thread sanitizer follows memory through the general allocator only.
void* takeBlock(size_t bytes) { return ::operator new(bytes); }
void giveBlock(void* p, size_t bytes) noexcept { ::operator delete(p, bytes); }

#else

namespace {

constexpr size_t kGrain = kBlockAlignment;
constexpr size_t kLargest = 1024;  // bigger blocks go to the general allocator
constexpr size_t kClasses = kLargest / kGrain;
constexpr size_t kChunk = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::array<FreeBlock*, kClasses> free{};
  char* carve = nullptr;  // the part of the newest chunk not yet handed out
  size_t left = 0;
};

thread_local Pool pool;

// Every chunk of every thread, for the run: memory a leak checker can see is still held. The
// list is never destroyed, so it still holds them when the checker looks, after exit's cleanup.
void keep(void* chunk) {
  static std::mutex guard;
  static auto* chunks = new std::vector<void*>;
  const std::lock_guard<std::mutex> lock(guard);
  chunks->push_back(chunk);
}

size_t classOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

void push(size_t c, void* p) {
  auto* b = static_cast<FreeBlock*>(p);
  b->next = pool.free[c];
  pool.free[c] = b;
  TAMBLOR_POISON(p, (c + 1) * kGrain);
}

}  // namespace

void* takeBlock(size_t bytes) {
  if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
  const size_t c = classOf(bytes);
  const size_t size = (c + 1) * kGrain;
  if (FreeBlock* b = pool.free[c]) {
    TAMBLOR_UNPOISON(b, size);
    pool.free[c] = b->next;
    return b;
  }
  if (pool.left < size) {
    // What is left of the old chunk is too small for this class: it serves smaller ones.
    while (pool.left >= kGrain) {
      const size_t k = pool.left / kGrain - 1;  // the largest class that fits
      const size_t piece = (k + 1) * kGrain;
      TAMBLOR_UNPOISON(pool.carve, piece);
      push(k, pool.carve);
      pool.carve += piece;
      pool.left -= piece;
    }
    pool.carve = static_cast<char*>(::operator new(kChunk));
    keep(pool.carve);
    pool.left = kChunk;
    TAMBLOR_POISON(pool.carve, kChunk);
  }
  void* p = pool.carve;
  TAMBLOR_UNPOISON(p, size);
  pool.carve += size;
  pool.left -= size;
  return p;
}

void giveBlock(void* p, size_t bytes) noexcept {
  if (!p) return;
  if (bytes == 0 || bytes > kLargest) {
    ::operator delete(p);
    return;
  }
  push(classOf(bytes), p);
}

#endif

}  // namespace eng::detail
