#pragma once
// The menu layer of the main game.
//
// It shows and hides the main menu through the menu animator's "ShowMenu", opens the panels that
// the menu leads to and closes them all with one animated close ("PanelClose" on the panels'
// animators, then deactivation half a second of game time later), pauses and resumes play through
// the time scale and the global volume, keeps the sound and music switches in the store, rewrites
// the eight currency labels every frame (formatting a number again only when it changed), and
// dresses the main menu for the stored level: which boss comes next, and the backdrop pair. The
// back key pauses a level that is under way; it never resumes one, since a second press would be
// lost on a player who pressed twice.
//
// Choices a reader might not expect:
//   - The close animates the panels that are open. An animator found under a closed panel would
//     be left holding "PanelClose" and would play that panel's close the next time it opens.
//   - The menu comes back after a close only when no level is under way: the store that opens
//     over a level's completion closes onto the completion panel, not onto the menu.
//   - While the pause panel shows, the game stays stopped: the revive countdown runs on the real
//     clock and would otherwise start play behind the panel.
//   - The pause control on the HUD marks the game controller paused, as the back key does.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/Format.h"

namespace eng {
class Animator;
class AudioSource;
class Label;
class SpriteRenderer;
}  // namespace eng

namespace game {

class GameManager;

class UserInterfaceController : public eng::ComponentOf<UserInterfaceController> {
public:
  static constexpr size_t kBosses = 10;  // boss previews and backdrops, one per pair of levels

  // --- scene data ---
  eng::ObjectRef gm;  // carries the game controller
  eng::ObjectRef mainMenuObj;
  eng::ClipHandle clickSound;
  eng::ObjectRef HUD;            // the in-play overlay
  eng::ObjectRef sabrun;         // the start overlay shown for a second when play starts
  eng::ObjectRef loading;        // the loading overlay
  eng::ObjectRef gameOverPanel;  // the failure panel
  eng::ObjectRef pausePanel;
  // The closable panels; each holds, on itself or below, an animator with the bool "PanelClose".
  eng::ObjectRef knifeStorePanel, settingsPanel, wheel, comingSoonPanel, privacyPolicy;
  // The switch images of the settings panel: `soundOn` shows while sound is on, and pressing it
  // calls SoundOn, which turns sound off. The same for music.
  eng::ObjectRef soundOn, soundOff, musicOn, musicOff;
  // Currency displays: the main menu (1), the level's completion (2), the store (3), the wheel (4).
  eng::Ref<eng::Label> coinsText, diamondsText, coinsText2, diamondsText2, coinsText3, diamondsText3, coinsText4,
      diamondsText4;
  eng::ObjectRef bossShowImage;                      // the boss-preview frame of the main menu
  std::array<eng::ObjectRef, kBosses> bossShowInner;  // what the frame shows, one per pair of levels
  std::array<eng::ObjectRef, kBosses> Comingbosses;   // the marker of the coming boss, parallel to it
  eng::Ref<eng::SpriteRenderer> bg;                  // the main backdrop
  std::vector<std::string> bgs;                      // its sprites, parallel to bossShowInner
  eng::Ref<eng::SpriteRenderer> markBG;              // the secondary backdrop layer
  std::vector<std::string> allMarksbg;               // its sprites, parallel to bgs
  eng::Ref<eng::Label> levelText;                    // the main menu's level, written on creation

  // --- lifecycle ---
  void start() override;
  void update() override;
  void lateUpdate() override;

  // --- operations ---
  void Restart();
  void TapToPlay();
  void Loading();
  void Revive();
  void KnifeStoreOpen();
  void SettingsOpen();
  void WheelOpen();
  void ComingSoonShow();
  void ClosePanel();
  void PauseGame();
  void ResumeGame();
  void SoundOn();
  void SoundOff();
  void MusicOn();
  void MusicOff();
  void TapSound();
  void UpdateCurrency();
  void giveCash();

  std::span<const eng::Operation> operations() const override;

private:
  void Sabrundisabler();
  eng::Routine StopLoading();
  eng::Routine PanelClose();
  void showBossPreview(int level);
  void openPanel(const eng::ObjectRef& panel);
  bool levelUnderWay() const;

  eng::Ref<GameManager> gameManager;
  eng::Ref<eng::Animator> mainMenuAnim;
  eng::Ref<eng::AudioSource> audio;
  eng::ObjectRef bgMusic;
  IntText coinsShown_, diamondsShown_;
  DecimalText rewardShown_;
};

}  // namespace game
