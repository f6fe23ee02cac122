#pragma once
// The menu layer of the main game. (Pause, the sound switches and the store and wheel panels
// come with the menus; closing panels is here already because the privacy panel needs it.)
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace game {

class UserInterfaceController : public eng::ComponentOf<UserInterfaceController> {
public:
  eng::ObjectRef mainMenuObj;
  eng::ObjectRef knifeStorePanel, settingsPanel, wheel, comingSoonPanel, privacyPolicy;

  void start() override;

  void ClosePanel();
  eng::Routine PanelClose();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
