/*
 * Shows or hides the one panel set in the scene, through two operations that take no argument and
 * keep no state.
 */
#include "game/second_game/ui/PanelSwitch.h"

#include "game/core/Visibility.h"

namespace game {

std::span<const eng::Operation> PanelSwitch::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&PanelSwitch::Show>("Show"),
      eng::op<&PanelSwitch::Hide>("Hide"),
  };
  return ops;
}

void PanelSwitch::Show() { show(panel, true); }
void PanelSwitch::Hide() { show(panel, false); }

}  // namespace game
