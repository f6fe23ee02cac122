#include "scenes/WheelPanel.h"

#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/ui/UserInterfaceController.h"
#include "scenes/Build.h"

namespace scenes {

void buildWheelPanel(eng::World& w, eng::Object& canvas, game::GameManager& gm, game::UserInterfaceController& ui) {
  eng::Object& panel = group(canvas, "wheel");
  panel.setActive(false);
  ui.wheel = panel;
}

}  // namespace scenes
