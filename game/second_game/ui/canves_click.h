#pragma once
// The flow controller of the free-knife run, on the run's interface canvas: it opens and closes
// the run's panels, starts, pauses and counts play back in, reloads the scene for a restart or
// goes home to the main game, shows game over (with a one-time review offer), introduces the
// boss and completes the level with its rewards and the stored progression. Its menu side seeds
// the run's stored defaults, handles the back key, runs the settings, store, level and daily
// panels, the knife picker, the quit question, the privacy page, the data reset and the video
// reward (canves_clickMenu.cpp).
//
// Choices a reader might not expect:
//   - A resume stops a countdown already under way before it starts its own, so a pause pressed
//     during the 3-2-1 cannot leave two countdowns running, one of which would never end.
//   - The level and currency counters saturate at the 32-bit limits instead of wrapping.
//   - A boss list with a single boss always brings that boss; an empty one brings none, and says
//     so in the log.
//   - The privacy page's address is scene data, set by the builder; it opens through the
//     platform's URL facility, never a shell.
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace eng {
class AudioSource;
class Image;
class Label;
class Slider;
}  // namespace eng

namespace game {

class MyGameManager;
class MyLevelsLocker;
class myloadingbar;

class canves_click : public eng::ComponentOf<canves_click> {
public:
  // Set just before a restart reload; the run controller reads and clears it when it is created.
  static inline bool Fromrestart = false;

  static constexpr int kCountFrom = 3;
  static constexpr double kCountStepSeconds = 0.5;
  static constexpr double kLoadingSeconds = 5;
  static constexpr double kGameOverDelay = 1;
  static constexpr double kBossShowSeconds = 2;
  static constexpr double kBossDefeatSeconds = 2;
  static constexpr double kCompletionDelay = 5;
  static constexpr int32_t kVideoHighScore = 500;
  static constexpr int32_t kVideoJugs = 5;

  // --- scene data: the run's flow ---
  eng::ClipHandle btnSound;
  eng::Ref<eng::AudioSource> AudiosorcePlay;  // taken on creation
  eng::ObjectRef panel_home, panel_setting, panel_GamePause, panel_gameOver, panel_gameCompleat, panel_count,
      panel_scoreBoad, panel_review;
  eng::ObjectRef SliderLevel;
  eng::Ref<eng::Label> coutText;
  eng::Ref<MyGameManager> gm;  // found on creation on "MyGameManager"
  eng::ObjectRef Loadingimage;
  eng::ObjectRef aku1;  // the reward knife's congratulation
  eng::ObjectRef aku2;  // the rating prompt
  eng::Ref<MyLevelsLocker> mll;
  eng::Ref<myloadingbar> mbr;
  bool playActive = false;
  int mode = 1;  // 1 plain play, 2 level play
  bool reviewBool = false;
  bool reviewFirst = false;
  int count = 4;
  std::vector<eng::ObjectRef> boss;
  eng::ObjectRef bossShowpanel;
  eng::ObjectRef bossDefeat;
  eng::ObjectRef table;

  // --- scene data: the menus ---
  eng::ClipHandle collectionSound;
  eng::ObjectRef panel_store, panel_level, Quit_panel, panel_dailyBomes;
  eng::Ref<eng::Slider> sound_volume;
  std::vector<eng::ObjectRef> knifPng;    // entry 0 carries a SpriteRenderer showing the stored choice
  std::vector<eng::ObjectRef> knivesBtn;  // in knife order; an Image, and two children with Images
  std::vector<eng::ObjectRef> btnBuy;     // entries 0 to 3 come up with a pick
  eng::ObjectRef imgLock;
  std::string Higlight_image, Normal_image;  // button faces
  eng::Ref<eng::Image> knifSElect;
  std::string privacyPolicyUrl;  // the privacy-policy page

  // --- lifecycle ---
  void onEnable() override;
  void start() override;
  void update() override;

  // --- operations: in play ---
  void click_game_pause();
  void click_resume();
  void countDown();
  void reatartInFinite();
  void play_btn();
  void playBtn();
  void play_level();
  void click_restart();
  void LoadLevel();
  void Home_btn();
  void GameOver();
  void review_no();
  void false_textNotenough();
  void ShowBoss();
  void winningPanel();
  void click_game_Compleat();
  void HideCongrats();

  // --- operations: the menus ---
  void initlisePlayerPrabs();
  void settingBtn_click();
  void storeBtn_click();
  void back_store();
  void dailyBtn_click();
  void clicl_levelBtn();
  void sound_slider();
  void click_knifSelect(int num);
  void check_lock();
  void btn_no();
  void btn_yes();
  void PrivacyPolicy();
  void ResetPlayerPrafabs();
  void WatchVediotoErn();

  std::span<const eng::Operation> operations() const override;

  // The platform's long date form of a day ("Friday, December 25, 2026"), as "lastgiftdatetime"
  // is first written.
  static std::string longDate(int year, int month, int day, int dayOfWeek);

private:
  eng::Routine WaitAndPrint1();
  eng::Routine Restart();
  eng::Routine kiki();
  void resumeAfterCount();
  void LoadLevelrestart();
  void gameOverPanel();
  void activeNoThanks();
  void showBos();
  void fireWorkOn();
  void backKey();
  void buttonSound();

  eng::RoutineId countdown_;
};

}  // namespace game
