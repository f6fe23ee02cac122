#pragma once
// A backdrop whose texture scrolls upward through its quad in game time: the offset follows the
// clock, so it stands still while the game is paused and never drifts with the frame rate.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class MeshRenderer;
}

namespace game {

class Scroll_mine : public eng::ComponentOf<Scroll_mine> {
public:
  float speed = 0.5f;  // texture lengths per second

  void awake() override;
  void update() override;

private:
  eng::Ref<eng::MeshRenderer> rend_;
};

}  // namespace game
