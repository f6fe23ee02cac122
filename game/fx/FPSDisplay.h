#pragma once
// The frame-rate display for measuring the game on a device. It asks for 60 frames per second,
// smooths the real frame time, and shows it as milliseconds and frames per second in the corner
// overlay, the frames per second also in a label of the scene.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Label;
}

namespace game {

class FPSDisplay : public eng::ComponentOf<FPSDisplay> {
public:
  eng::Ref<eng::Label> FPSText;

  void awake() override;
  void update() override;

private:
  void drawOverlay();

  // Seconds, smoothed over roughly the last ten frames; real time, so a paused game still measures.
  float deltaTime = 0.f;
};

}  // namespace game
