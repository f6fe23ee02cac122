#pragma once
// Sets off the scene's explosion (ExplosionField) at its object's place each time the object is
// shown: a shockwave's picture that should also throw the pieces of what just broke.
//
// The blast waits for the first physics step after the showing: whatever breaks in the same frame
// (a shatter called right after the object was shown) has its pieces by then, and the push
// reaches them. With no explosion-force component in the scene it does nothing.
#include "engine/scene/Component.h"

namespace eng {

class ExplosionOnShow : public ComponentOf<ExplosionOnShow> {
public:
  void onEnable() override;
  void fixedUpdate() override;

private:
  bool pending_ = false;
};

}  // namespace eng
