#pragma once
// The removal zone below the screen: fruit, hurdles and hearts that reach it are gone. Bombs and
// bees pass it untouched.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class TutorialController;

class RemoveFruits : public eng::ComponentOf<RemoveFruits> {
public:
  eng::Ref<TutorialController> tc;

  void onTriggerEnter(eng::Collider2D& other) override;
};

}  // namespace game
