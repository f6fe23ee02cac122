#include "game/ui/Store.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void Store::knifeSet() {
  const int selected = eng::Engine::get().settings.getInt("selectedKnife");
  if (selected < 0 || size_t(selected) >= knife.size()) return;
  for (const eng::ObjectRef& target : {selectedKnife, selectedKnifeGoDown})
    if (target)
      if (auto* sr = target->get<eng::SpriteRenderer>()) sr->sprite = knife[size_t(selected)];
}

}  // namespace game
