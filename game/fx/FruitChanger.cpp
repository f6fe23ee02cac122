/*
 * Draws one template, instantiates it under each direct child and disables the child's own parts.
 * Waking does this once and then schedules the group's removal. The same step is also registered
 * as a named operation, and each further call adds copies to those already there.
 */
#include "game/fx/FruitChanger.h"

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/MeshRenderer.h"

namespace game {

namespace {
constexpr double kLifetime = 12.0;
}

std::span<const eng::Operation> FruitChanger::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&FruitChanger::ChangeFruitNow>("ChangeFruitNow")};
  return ops;
}

void FruitChanger::awake() {
  ChangeFruitNow();
  eng::Engine::get().world.destroy(object(), kLifetime);
}

void FruitChanger::ChangeFruitNow() {
  eng::Engine& e = eng::Engine::get();
  if (AllFruits.empty()) {
    // With no model the children keep their own look, and awake still schedules the removal.
    e.log.line(object().path() + ": FruitChanger has no fruit models; fill AllFruits");
    return;
  }
  // Drawn once, ahead of the loop, so the children all match.
  const eng::Object* model = AllFruits[size_t(e.random.range(0, int32_t(AllFruits.size())))].get();
  if (!model) {
    e.log.line(object().path() + ": FruitChanger drew an empty entry of AllFruits; every entry needs a template");
    return;
  }
  // A copy wakes at once and may rearrange the group: walk the children as they were.
  const eng::Object::ChildList children = object().children();
  for (eng::Object* child : children) {
    e.world.instantiate(*model, child);
    if (auto* quad = child->get<eng::MeshRenderer>()) quad->setEnabled(false);
    for (eng::Component* c : child->components())
      if (c->typeName() == kFruitCutType) c->setEnabled(false);
    if (auto* collider = child->get<eng::CircleCollider2D>()) collider->setEnabled(false);
  }
}

}  // namespace game
