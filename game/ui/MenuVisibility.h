#pragma once
// The main menu's animator drives this: when the menu has animated out its content goes, and it
// comes back when the menu animates in. The animator itself stays on the always-active menu
// object, so it can still hear "ShowMenu" become true again.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class MenuVisibility : public eng::ComponentOf<MenuVisibility> {
public:
  eng::ObjectRef content;

  void ShowContent();
  void HideContent();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
