#pragma once
// A lock over one knife's picture, driven by one stored key: 0 (or no key) shows the lock, 1
// hides it. Any other value is not a knife state the game writes, so the lock stays as the
// scene left it. The lock is the object's first child.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class KnifeLocking : public eng::ComponentOf<KnifeLocking> {
public:
  // --- scene data ---
  std::string knifeUnlocked;  // the stored key to test ("Unlockedlevelis3")
  eng::ObjectRef locks;       // taken on creation

  void start() override;
};

}  // namespace game
