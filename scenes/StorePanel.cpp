#include "scenes/StorePanel.h"

#include <string>

#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/ui/Store.h"
#include "game/ui/UserInterfaceController.h"
#include "scenes/Build.h"

namespace scenes {

namespace {
constexpr int kKnives = 49;  // store indices 0..48
}  // namespace

void buildStorePanel(eng::World& w, eng::Object& canvas, game::GameManager& gm, game::UserInterfaceController& ui) {
  eng::Object& panel = group(canvas, "knifeStorePanel");
  auto& store = panel.add<game::Store>();
  for (int i = 0; i < kKnives; ++i) store.knife.push_back("knife_" + std::to_string(i % 10));
  panel.setActive(false);
  gm.st = store;
}

}  // namespace scenes
