#pragma once
// The first-play tutorial. (Its sequence of tips comes with the tutorial step; for now it keeps the
// step flags that the hazards raise and takes the knife's hits.)
#include <span>

#include "engine/scene/Component.h"

namespace game {

class TutorialController : public eng::ComponentOf<TutorialController> {
public:
  // Step flags. t2 is raised by the removal zone when a tutorial hurdle gets past, t3 by the bee
  // when it dies in tutorial mode; the tutorial raises the others itself.
  bool t1 = false, t2 = false, t3 = false, t4 = false, t5 = false, t6 = false;

  // The knife was hit in tutorial mode: another hurdle is put out.
  void secondTut();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
