/*
 * Resolves a binding to a live component and a named operation, then calls the operation or starts
 * it as a routine on the target. Each failed lookup writes one log line and returns normally, so
 * the caller's loop goes on to its next binding.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Engine.h"

namespace eng::detail {

namespace {
std::string widgetName(const Component& source, std::string_view event) {
  return std::string(source.typeName()) + " on \"" + source.object().path() + "\" (" + std::string(event) + ")";
}
}  // namespace

void invokeBinding(const Binding& b, const Component& source, std::string_view event) {
  Log& log = Engine::get().log;
  Component* target = b.target.get();
  if (!target) {
    log.line("UI fault: " + widgetName(source, event) + " is bound to \"" + b.operation +
             "\" on a component that is gone or was never set; bind it to a live component in the scene builder");
    return;
  }
  // The name is looked up at each firing, so a misspelt operation shows up when the widget is
  // used, not when it is bound.
  const Operation* op = findOperation(target->operations(), b.operation);
  if (!op) {
    std::string offered;
    for (const Operation& o : target->operations()) offered += (offered.empty() ? "" : ", ") + std::string(o.name);
    log.line("UI fault: " + widgetName(source, event) + " calls \"" + b.operation + "\" on " +
             std::string(target->typeName()) + " of \"" + target->object().path() +
             "\", which has no such operation (" +
             (offered.empty() ? std::string("it lists none") : "it offers: " + offered) + ")");
    return;
  }
  // A plain call goes ahead even on an inactive target; only the routine branch below needs an
  // active object.
  if (op->call) {
    op->call(*target);
  } else if (op->routine) {
    // A routine lives with its object; on an inactive one it would be stopped before it began.
    if (!target->object().activeInHierarchy()) {
      log.line("UI fault: " + widgetName(source, event) + " starts routine \"" + b.operation + "\" on " +
               std::string(target->typeName()) + " of inactive \"" + target->object().path() + "\"; activate it first");
      return;
    }
    target->startRoutine(b.operation);
  }
}

}  // namespace eng::detail
