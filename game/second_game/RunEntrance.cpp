/*
 * Opens the run in two steps: OpenRun() shows the overlay and schedules LoadRun() by name, so the
 * scene changes 0.6 seconds later; without a ui the wait is the same.
 */
#include "game/second_game/RunEntrance.h"

#include "engine/core/Engine.h"
#include "game/core/Visibility.h"
#include "game/ui/UserInterfaceController.h"

namespace game {

std::span<const eng::Operation> RunEntrance::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&RunEntrance::OpenRun>("OpenRun"),
      eng::op<&RunEntrance::LoadRun>("LoadRun"),
  };
  return ops;
}

void RunEntrance::OpenRun() {
  if (opening_) return;
  opening_ = true;
  if (ui) show(ui->loading, true);
  invoke("LoadRun", kLoadingSeconds);
}

void RunEntrance::LoadRun() { eng::Engine::get().scenes.load(kRunScene); }

}  // namespace game
