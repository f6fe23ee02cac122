#pragma once
// The loading overlay that covers the scene while it starts. At the end of its animation it
// decides whether the main menu shows: not after a next-level or restart reload.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class LoadingScreen : public eng::ComponentOf<LoadingScreen> {
public:
  eng::ObjectRef mM;  // the main menu

  void DL();
  void LoadingStarted() {}
  void LoadingEnded() {}

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
