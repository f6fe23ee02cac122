#include "game/ui/MenuVisibility.h"

#include "engine/scene/Object.h"

namespace game {

std::span<const eng::Operation> MenuVisibility::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&MenuVisibility::ShowContent>("ShowContent"),
      eng::op<&MenuVisibility::HideContent>("HideContent"),
  };
  return ops;
}

void MenuVisibility::ShowContent() {
  if (content) content->setActive(true);
}

void MenuVisibility::HideContent() {
  if (content) content->setActive(false);
}

}  // namespace game
