/*
 * Offers Toggle as a named operation that flips the panel's own active state and ignores an unset
 * panel.
 */
#include "game/ads/AdsTestPanel.h"

#include "engine/scene/Object.h"

namespace game {

namespace {
constexpr eng::Operation kOps[] = {eng::op<&AdsTestPanel::Toggle>("Toggle")};
}

std::span<const eng::Operation> AdsTestPanel::operations() const { return kOps; }

void AdsTestPanel::Toggle() {
  if (panel) panel->setActive(!panel->activeSelf());
}

}  // namespace game
