#pragma once
// Named operations. Delayed calls, repeating calls, button bindings and routines started by name
// all reach a component's code through a name ("DS", "ttp", "playNow"). Each component lists its
// operations once, in a static table, so the names in code and the names in calls are the same
// strings and a misspelt name is found by a lookup, logged, and never crashes.
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/time/Routine.h"

namespace eng {

class Component;


struct Operation {
  std::string_view name;
  void (*call)(Component&) = nullptr;        // plain operation
  Routine (*routine)(Component&) = nullptr;  // timed routine started by name
};

namespace detail {
template <class F> struct MemberFn;
template <class C, class R> struct MemberFn<R (C::*)()> {
  using Class = C;
  using Result = R;
};
}  // namespace detail

// op<&GameManager::DS>("DS"): one row of a component's operation table.
template <auto Fn> constexpr Operation op(std::string_view name) {
  using C = typename detail::MemberFn<decltype(Fn)>::Class;
  using R = typename detail::MemberFn<decltype(Fn)>::Result;
  if constexpr (std::is_same_v<R, Routine>) {
    return Operation{name, nullptr, [](Component& c) -> Routine { return (static_cast<C&>(c).*Fn)(); }};
  } else {
    return Operation{name, [](Component& c) { (static_cast<C&>(c).*Fn)(); }, nullptr};
  }
}

const Operation* findOperation(std::span<const Operation> table, std::string_view name);

}  // namespace eng
