#pragma once
// The background music's source. The game mutes sound by setting the global volume to 0 (pause,
// failure, completion); the music must play on through that, so its source ignores the global
// volume and the music switch shows or hides its object instead. It also plays at half the volume
// the scene gives its source.
#include "engine/scene/Component.h"

namespace game {

class bgMusicControl : public eng::ComponentOf<bgMusicControl> {
public:
  void awake() override;
};

}  // namespace game
