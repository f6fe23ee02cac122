#pragma once
// The main menu's way into the free-knife run: it covers the menu with the main game's loading
// overlay, then loads the run's scene, the way the run's own home control comes back (a loading
// overlay, then scene 0).
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class UserInterfaceController;

class RunEntrance : public eng::ComponentOf<RunEntrance> {
public:
  static constexpr int kRunScene = 1;
  static constexpr double kLoadingSeconds = 0.6;  // long enough for the overlay to be seen

  eng::Ref<UserInterfaceController> ui;

  void OpenRun();
  void LoadRun();

  std::span<const eng::Operation> operations() const override;

private:
  bool opening_ = false;  // a second tap while the overlay shows asks for nothing more
};

}  // namespace game
