#pragma once
// The game controller of the main game.
//
// On creation it seeds the player's record, restores the current word, reads the level and picks
// its parameters, then waits on the main menu or, after a reload for the next level or a
// restart, starts play by itself. It owns the flags the other components read (playing, paused,
// completed, failed) and the class-level flags that carry the player's intent across a reload.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/Format.h"

namespace eng {
class Label;
class Image;
class Animator;
class AudioSource;
class CapsuleCollider2D;
}  // namespace eng

namespace game {

class Spawning;
class goDown;
class PlayerCollision;
class Store;
class UserInterfaceController;

class GameManager : public eng::ComponentOf<GameManager> {
public:
  // --- scene data ---
  float moveSpeed = 1.5f;   // top descent speed, world units/s; the level table overrides it
  float jugsToFill = 1.f;
  float beeDifficulty = 60.f;  // seconds between bees
  std::vector<std::string> allWords;
  std::vector<eng::Ref<eng::Label>> wordText = std::vector<eng::Ref<eng::Label>>(10);
  std::vector<eng::Ref<eng::Label>> wordText2 = std::vector<eng::Ref<eng::Label>>(10);

  eng::ObjectRef jug, player, bgMusic, btnTapToStart, spawnManager, HUDPanel, threeTwoOne, wordsTextGO,
      wordCompletedPanel, levelCompletePanel, levelFailedPanel, revivePanel, skipButton, stars1, stars2, tutorials,
      tutorialsUI, knifeImage, RvG, RvV, doubleReward, singleReward, doubled, privacyPolicy, confeti, confeti2,
      rateUsPanel, Whiteu, BL, BR;
  eng::Ref<eng::Label> textCurrentLevel, textNextLevel, scoreText1, scoreText2, scoreText3, doubledText,
      doubleScoreText, singleScoreText;
  eng::Ref<eng::Image> fillbar;
  eng::Ref<eng::CapsuleCollider2D> playerCollider;
  eng::Ref<eng::Animator> wordsTextAnim;
  eng::Ref<eng::AudioSource> ad;
  eng::ClipHandle levelCompletedSound, levelFailedSound;
  eng::Ref<Spawning> sp;
  eng::Ref<goDown> gd;
  eng::Ref<PlayerCollision> pc;
  eng::Ref<Store> st;
  eng::Ref<UserInterfaceController> ui;

  // --- run-time state ---
  bool isPlaying = false;
  bool gamePaused = false, gameCompleted = false, gameFailed = false;
  int currentLevel = 0;
  int score = 0;
  float reqScore = 0.f;
  int wordNumberFromList = 0;
  bool alreadyTaken = false;
  bool lcc = false;
  int dudu = 0;

  // --- class-level state: survives reloads of the scene, lost when the application ends ---
  static inline bool next = false;
  static inline bool restart = false;
  static inline bool home = false;
  static inline bool hideMainMenu = false;
  static inline bool tutorialMode = false;
  static inline std::string word;
  static inline std::string Wordcompleted;
  static inline bool flagged = false;
  static inline int tempNo = 0;
  static inline float rewardSoFar = 0.f;

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void UIStuff();
  void tapToPlay();
  void ttp();
  void playNow();
  void playNow2();
  void DS();
  void removeTutorials();
  void acceptPolicy();
  void checkAlphabet2(char c);

  // word puzzle
  void checkAlphabet(char c);
  void Addnow();
  void Hiphop();
  void showStars();
  void s2();
  void s3();
  void wordCompleted();

  // level outcome
  void Levelcompleted();
  void LevelCompleteOnpanel();
  void endconfeti();
  void completeElse();
  void stopAll();
  void disablePlayerCollider();
  void disableWhiteu();
  void watchVideoToClaimDoubleReward();
  void LevelFailed();
  void levelFailedAsal();
  void revivePanelDisabler();
  void directFailed();
  void watchVideoForRevive();
  void useGemsToRevive();
  void reviveFunc();
  void startNow();
  void skipEnabler();
  void revive();
  void PlayItNow();
  void Next();
  void Restart();
  void Home();
  void levelOne();
  void levelTen();
  void skipRevive();
  void hideRectBanner();

  std::span<const eng::Operation> operations() const override;

  // Back to a fresh process: class-level state as the application starts. Tests use it.
  static void resetClassState();

private:
  void seedRecord();
  void restoreWord();
  void applyLevelParameters();

  // level outcome: where the level stands between a failure and what follows it
  void reloadFor(bool& intent);
  bool failing_ = false;         // the knife died; a revive ends it, a reload forgets it
  bool reviveOffered_ = false;   // the offer was made and no revive has been taken from it
  bool completionHeld_ = false;  // the level completed while the knife was down; it counts at the revive
  eng::ObjectRef lapseHidBoss_;  // the boss that a lapsed offer hid, shown again by a late revive

  IntText currentLevelShown_, nextLevelShown_;
};

}  // namespace game
