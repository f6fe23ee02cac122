#pragma once
// Showing and hiding scene objects held in references that scene data may leave empty.
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

inline void show(const eng::ObjectRef& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace game
