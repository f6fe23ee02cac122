#pragma once
// "Is this component a T?" without a dynamic_cast per ask.
//
// Lookups by type (Object::get<T> and friends) ask it of every component they pass, many times a
// frame, and a dynamic_cast walks the class's bases each time. The answer depends only on the
// component's concrete class and on T, so each concrete class gets a small dense number, its
// kind, and each T remembers its answer per kind: the first ask for a (kind, T) pair casts once,
// later ones read one byte. A class that derives from a component without its own ComponentOf
// has no kind of its own (its typeid is not the one its kind was made for) and is always cast.
//
// The answers are atomics so that a lookup from another thread is well defined; they are written
// with the same value by whoever gets there first, so relaxed order is enough.
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace eng {

class Component;

namespace kind {

inline constexpr uint32_t kNone = ~0u;     // no kind: ask dynamic_cast
inline constexpr uint32_t kMaxKinds = 1024;  // beyond this many classes, kinds are kNone

uint32_t allocate();

enum Answer : uint8_t { kUnknown = 0, kYes = 1, kNo = 2 };

template <class T> struct Answers {
  static inline std::atomic<uint8_t> of[kMaxKinds]{};
};

}  // namespace kind

// The component as a T (const for a const component), or null. T is a component class, or an interface a component may
// implement besides (reached by a cross cast).
template <class T, class C> auto componentAs(C* c) -> std::conditional_t<std::is_const_v<C>, const T, T>* {
  static_assert(std::is_base_of_v<Component, std::remove_const_t<C>>);
  using Cast = std::conditional_t<std::is_const_v<C>, const T, T>;
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    const uint32_t k = c->kind();
    if (k == kind::kNone) return dynamic_cast<Cast*>(c);
    std::atomic<uint8_t>& slot = kind::Answers<std::remove_const_t<T>>::of[k];
    uint8_t answer = slot.load(std::memory_order_relaxed);
    if (answer == kind::kUnknown) {
      answer = dynamic_cast<Cast*>(c) ? kind::kYes : kind::kNo;
      slot.store(answer, std::memory_order_relaxed);
    }
    if (answer == kind::kNo) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<Cast*>(c);
    else return dynamic_cast<Cast*>(c);  // an interface beside Component: its offset needs the cast
  }
}

}  // namespace eng
