#include "scenes/Sharing.h"

#include "engine/scene/World.h"
#include "scenes/Build.h"

namespace scenes {

void buildShareControls(eng::World& w, eng::Object& parent) {}

}  // namespace scenes
