#pragma once
// A control's way to open or close a panel that the run's flow controller has no operation for
// (the reset question, the rating prompt's "later", the knife picker): Show and Hide switch
// `panel` on and off.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class PanelSwitch : public eng::ComponentOf<PanelSwitch> {
public:
  // --- scene data ---
  eng::ObjectRef panel;

  // --- operations ---
  void Show();
  void Hide();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
