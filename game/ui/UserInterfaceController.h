#pragma once
// The menu layer of the main game. (Pause, the sound switches and the store and wheel panels
// come with the menus; closing panels is here already because the privacy panel needs it, and
// opening the store and leaving the failure panel because the level outcome does.)
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace eng {
class Animator;
class AudioSource;
}

namespace game {

class UserInterfaceController : public eng::ComponentOf<UserInterfaceController> {
public:
  eng::ObjectRef mainMenuObj;
  eng::ObjectRef HUD;            // the in-play overlay
  eng::ObjectRef sabrun;         // the start overlay shown for a second when play starts
  eng::ObjectRef gameOverPanel;  // the failure panel
  eng::ObjectRef knifeStorePanel, settingsPanel, wheel, comingSoonPanel, privacyPolicy;
  eng::ClipHandle clickSound;

  void start() override;

  void TapToPlay();
  void TapSound();
  void Sabrundisabler();
  void Revive();
  void KnifeStoreOpen();
  void ClosePanel();
  eng::Routine PanelClose();

  std::span<const eng::Operation> operations() const override;

private:
  eng::Ref<eng::Animator> mainMenuAnim;
  eng::Ref<eng::AudioSource> audio;
  eng::ObjectRef bgMusic;
};

}  // namespace game
