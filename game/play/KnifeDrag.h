#pragma once
// The player steers the knife: a drag on the play field moves it by the same distance in the
// world. A drag that began on a button or panel is the interface's, not the knife's, and a frozen
// game (time scale 0: pause, the revive offer) holds the knife where it is. Keeping the knife on
// the screen is the bounds clamp's job, after this has moved it.
#include "engine/scene/Component.h"

namespace game {

class KnifeDrag : public eng::ComponentOf<KnifeDrag> {
public:
  void update() override;
};

}  // namespace game
