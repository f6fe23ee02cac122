#pragma once
// The run's loading bar: it fills in 5 seconds of game time and, the first time it is full, asks
// the run controller to take the loading overlay away. A reset (a restart or the way home shows
// the overlay again) empties it to fill once more, without asking a second time: the scene
// load that follows brings a bar of its own.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Image;
}

namespace game {

class MyGameManager;

class myloadingbar : public eng::ComponentOf<myloadingbar> {
public:
  static constexpr float kFillPerSecond = 0.2f;

  // --- scene data ---
  eng::Ref<eng::Image> bar;
  eng::Ref<MyGameManager> mgm;
  bool lola = false;  // the overlay has been asked to go

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void BarReset();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
