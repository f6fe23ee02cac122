#pragma once
// The run's jug count on a label: the stored "jugFilled", rewritten every frame so a jug filled
// in play, a purchase or a claimed reward shows at once. The label is on the same object.
#include "engine/scene/Component.h"

namespace game {

class juiceValueSetter : public eng::ComponentOf<juiceValueSetter> {
public:
  void start() override;
  void update() override;
};

}  // namespace game
