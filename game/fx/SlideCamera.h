#pragma once
// A test widget: a slider that moves the camera up and down the level.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Slider;
}

namespace game {

class SlideCamera : public eng::ComponentOf<SlideCamera> {
public:
  eng::Ref<eng::Slider> cameraSlider;
  eng::ObjectRef camera;  // the camera's object

  void start() override;
  void update() override;
};

}  // namespace game
