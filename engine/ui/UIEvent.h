#pragma once
// What a widget calls when it is used: a button's click, a slider's change.
//
// Scene builders bind widgets to named operations of components (Operation.h), the way scene data
// wires a control to a handler: {target component, "operation"}. A binding whose target has gone or
// whose name the target does not offer is a configuration fault: one log line naming the widget, its
// object, the target and the name, and the other bindings still run. Engine code that needs a
// closure adds a listener instead. Bindings run first, in order, then listeners.
//
// Copying a widget (templates) copies its bindings, retargeted into the copy where they pointed
// into the copied tree, but not its listeners: those were wired by code to one particular widget.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class Component;

struct Binding {
  Ref<Component> target;
  std::string operation;
};

namespace detail {
// `source` is the widget that fired and `event` its event's name, both for the fault line.
void invokeBinding(const Binding& binding, const Component& source, std::string_view event);
}  // namespace detail

template <class... Args> class UIEvent {
public:
  std::vector<Binding> bindings;

  UIEvent() = default;
  UIEvent(const UIEvent& other) : bindings(other.bindings) {}
  UIEvent& operator=(const UIEvent& other) {
    bindings = other.bindings;
    return *this;
  }

  void bind(const Component& target, std::string operation) {
    bindings.push_back({Ref<Component>(target), std::move(operation)});
  }
  // By the component's id, for data that names components rather than holding them.
  void bind(Id component, std::string operation) {
    bindings.push_back({Ref<Component>(detail::resolveComponent(component)), std::move(operation)});
  }
  void addListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  bool empty() const { return bindings.empty() && listeners_.empty(); }

  void invoke(const Component& source, std::string_view event, Args... args) const {
    // A handler may rebind, add listeners or destroy the widget: run what was there when it fired.
    const std::vector<Binding> calls = bindings;
    const std::vector<std::function<void(Args...)>> fns = listeners_;
    for (const Binding& b : calls) detail::invokeBinding(b, source, event);
    for (const auto& fn : fns) fn(args...);
  }

private:
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace eng
