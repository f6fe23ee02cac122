// The in-play side of the run's flow controller: pause and countdowns, starting play, restart
// and home, game over, the boss and the level's completion.
#include "game/second_game/ui/canves_click.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"
#include "game/core/Visibility.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/SASPlayer.h"
#include "game/second_game/ui/MyLevelsLocker.h"
#include "game/second_game/ui/myloadingbar.h"

namespace game {

namespace {

eng::SettingsStore& prefs() { return eng::Engine::get().settings; }

// The levels after whose completion the rating prompt comes up (the stored level before it
// moves on).
bool asksForRating(int32_t level) {
  // Past level 15 no completion asks again.
  switch (level) {
    case 1:
    case 3:
    case 6:
    case 9:
    case 12:
    case 15:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The names passed as text to invoke and startRoutine below, such as "showBos" and
// "WaitAndPrint1", match entries in this table, so a renamed entry has to be renamed there as
// well.
std::span<const eng::Operation> canves_click::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&canves_click::click_game_pause>("click_game_pause"),
      eng::op<&canves_click::click_resume>("click_resume"),
      eng::op<&canves_click::countDown>("countDown"),
      eng::op<&canves_click::reatartInFinite>("reatartInFinite"),
      eng::op<&canves_click::play_btn>("play_btn"),
      eng::op<&canves_click::playBtn>("playBtn"),
      eng::op<&canves_click::play_level>("play_level"),
      eng::op<&canves_click::click_restart>("click_restart"),
      eng::op<&canves_click::LoadLevel>("LoadLevel"),
      eng::op<&canves_click::Home_btn>("Home_btn"),
      eng::op<&canves_click::GameOver>("GameOver"),
      eng::op<&canves_click::review_no>("review_no"),
      eng::op<&canves_click::false_textNotenough>("false_textNotenough"),
      eng::op<&canves_click::ShowBoss>("ShowBoss"),
      eng::op<&canves_click::winningPanel>("winningPanel"),
      eng::op<&canves_click::click_game_Compleat>("click_game_Compleat"),
      eng::op<&canves_click::HideCongrats>("HideCongrats"),
      eng::op<&canves_click::WaitAndPrint1>("WaitAndPrint1"),
      eng::op<&canves_click::Restart>("Restart"),
      eng::op<&canves_click::kiki>("kiki"),
      eng::op<&canves_click::LoadLevelrestart>("LoadLevelrestart"),
      eng::op<&canves_click::gameOverPanel>("gameOverPanel"),
      eng::op<&canves_click::activeNoThanks>("activeNoThanks"),
      eng::op<&canves_click::showBos>("showBos"),
      eng::op<&canves_click::fireWorkOn>("fireWorkOn"),
      eng::op<&canves_click::initlisePlayerPrabs>("initlisePlayerPrabs"),
      eng::op<&canves_click::settingBtn_click>("settingBtn_click"),
      eng::op<&canves_click::storeBtn_click>("storeBtn_click"),
      eng::op<&canves_click::back_store>("back_store"),
      eng::op<&canves_click::dailyBtn_click>("dailyBtn_click"),
      eng::op<&canves_click::clicl_levelBtn>("clicl_levelBtn"),
      eng::op<&canves_click::sound_slider>("sound_slider"),
      eng::op<&canves_click::check_lock>("check_lock"),
      eng::op<&canves_click::btn_no>("btn_no"),
      eng::op<&canves_click::btn_yes>("btn_yes"),
      eng::op<&canves_click::PrivacyPolicy>("PrivacyPolicy"),
      eng::op<&canves_click::ResetPlayerPrafabs>("ResetPlayerPrafabs"),
      eng::op<&canves_click::WatchVediotoErn>("WatchVediotoErn"),
  };
  return ops;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void canves_click::start() {
  eng::Engine& e = eng::Engine::get();
  // The time scale belongs to the engine, not to this component, and click_game_pause sets it to
  // 0.
  e.time.setTimeScale(1);
  if (mbr) mbr->BarReset();
  if (!AudiosorcePlay)
    if (auto* source = object().get<eng::AudioSource>()) AudiosorcePlay = source;
  if (!gm) gm = MyGameManager::find();
  if (!gm)
    e.log.line("config fault: canves_click on \"" + object().path() +
               "\" finds no run controller; put a MyGameManager on the object \"MyGameManager\"");
}

void canves_click::buttonSound() {
  if (AudiosorcePlay && btnSound) AudiosorcePlay->playOneShot(btnSound);
}

// ---------------------------------------------------------------------------------------------
// Pause and the countdowns

void canves_click::click_game_pause() {
  eng::Engine& e = eng::Engine::get();
  // Back to 3 here and again in click_resume, since a countdown cut short leaves a lower number
  // behind.
  count = kCountFrom;
  show(panel_GamePause, true);
  if (gm) {
    // With both flags false the run is halted but not failed, so backKey still reaches its panel
    // handling.
    gm->faile_bool = false;
    gm->isPlaying = false;
  }
  buttonSound();
  // This is the engine's global volume, so each source keeps its own setting, and click_resume
  // only has to put 1 back.
  e.audio.volume = 0;
  e.time.setTimeScale(0);
}

void canves_click::click_resume() {
  eng::Engine& e = eng::Engine::get();
  // The scale returns before the countdown begins, but isPlaying stays false until
  // resumeAfterCount sets it.
  e.time.setTimeScale(1);
  e.audio.volume = 1;
  count = kCountFrom;
  show(panel_count, true);
  show(panel_GamePause, false);
  // One countdown at a time: a pause pressed during the 3-2-1 would otherwise leave the old one
  // running beside the new, and of the two only one ever sees the count reach its end.
  stopRoutine(countdown_);
  // The id is kept so that the next resume can stop this countdown if it is still under way.
  countdown_ = startRoutine("WaitAndPrint1");
  buttonSound();
}

// Shows 3, 2 and 1 for half a second each, so play resumes after 1.5 seconds. The test compares
// before it decrements, which ends the loop on 1 and leaves count at 0. Only an exact 1 ends it,
// so count must be at least 1 on entry.
eng::Routine canves_click::WaitAndPrint1() {
  for (;;) {
    if (coutText) coutText->text = std::to_string(count);
    co_await eng::seconds(kCountStepSeconds);
    if (count-- == 1) break;
  }
  show(panel_count, false);
  // Cleared because the routine is finishing by itself, which leaves click_resume no old countdown
  // to stop.
  countdown_ = {};
  resumeAfterCount();
}

// The panels and the time scale are put right even without a run controller; the player and the
// play flags need one.
void canves_click::resumeAfterCount() {
  eng::Engine::get().time.setTimeScale(1);
  show(panel_scoreBoad, false);
  show(panel_GamePause, false);
  if (!gm) return;
  if (gm->player)
    if (auto* mover = gm->player->get<SASPlayer>()) mover->setEnabled(true);
  gm->isPlaying = true;
  gm->faile_bool = false;
}

// Moves one step per call instead of by time. From 3, the calls show 3, 2 and 1, and the third
// passes on to click_resume, which sets count back to 3 and starts the timed countdown.
void canves_click::countDown() {
  if (coutText) coutText->text = std::to_string(count);
  --count;
  show(panel_count, true);
  if (count == 0) {
    show(panel_count, false);
    click_resume();
  }
}

void canves_click::reatartInFinite() {
  show(SliderLevel, false);
  if (gm) {
    gm->isPlaying = false;
    // While this is true backKey returns before its menu branches, so Escape cannot bring up a
    // menu panel during the countdown. Restart clears it.
    gm->faile_bool = true;
  }
  show(panel_scoreBoad, false);
  show(panel_home, false);
  show(panel_setting, false);
  show(panel_count, true);
  // Set before the routine starts, because Restart counts down from whatever this field holds.
  count = kCountFrom;
  startRoutine("Restart");
  buttonSound();
}

// Uses the same count field as WaitAndPrint1 but does not write the label. Three steps of half a
// second put the start of play 1.5 seconds after the request.
eng::Routine canves_click::Restart() {
  for (;;) {
    co_await eng::seconds(kCountStepSeconds);
    if (count-- == 1) break;
  }
  show(panel_count, false);
  if (gm) {
    gm->isPlaying = true;
    gm->faile_bool = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Starting play

void canves_click::play_btn() {
  eng::Engine::get().time.setTimeScale(1);
  show(SliderLevel, false);
  buttonSound();
  show(panel_scoreBoad, false);
  show(panel_home, false);
  show(panel_setting, false);
  if (gm) gm->isPlaying = true;
  // Kept for click_restart, which stores it under "restart" so that the kind of play is still
  // known after the reload.
  mode = 1;
}

void canves_click::playBtn() { playActive = true; }

void canves_click::play_level() {
  // playBtn has to be called first; until then this does nothing, not even play the button sound.
  if (!playActive) return;
  eng::Engine::get().time.setTimeScale(1);
  mode = 2;
  buttonSound();
  show(panel_scoreBoad, false);
  show(panel_home, false);
  show(panel_setting, false);
  if (gm) gm->isPlaying = true;
}

// ---------------------------------------------------------------------------------------------
// Restart and home

void canves_click::click_restart() {
  eng::Engine::get().time.setTimeScale(1);
  if (mbr) mbr->BarReset();
  show(Loadingimage, true);
  // The reload follows five seconds later, behind the loading image. The mode is stored right
  // away, so it is in place well before the scene goes.
  invoke("LoadLevelrestart", kLoadingSeconds);
  prefs().setInt("restart", mode);
  buttonSound();
}

void canves_click::LoadLevelrestart() {
  // The flag is static because the reload replaces this component and would take an ordinary
  // member with it. It has to be set before the reload is asked for.
  Fromrestart = true;
  show(panel_GamePause, false);
  eng::Engine::get().scenes.reload();
}

// Unlike LoadLevelrestart, this leaves Fromrestart as it is, so the reload is not marked as a
// restart.
void canves_click::LoadLevel() { eng::Engine::get().scenes.reload(); }

void canves_click::Home_btn() {
  show(Loadingimage, true);
  buttonSound();
  eng::Engine::get().time.setTimeScale(1);
  if (mbr) mbr->BarReset();
  // The scene change waits in kiki for the same five seconds a restart takes.
  startRoutine("kiki");
}

eng::Routine canves_click::kiki() {
  co_await eng::seconds(kLoadingSeconds);
  eng::Engine::get().scenes.load(0);
}

// ---------------------------------------------------------------------------------------------
// Game over

void canves_click::GameOver() {
  if (gm) gm->isPlaying = false;
  // The offer is made only with reviewBool on, and only once for this component: reviewFirst is
  // set as it appears, so the next game over goes to its panel after one second.
  if (!reviewBool || reviewFirst) {
    invoke("gameOverPanel", kGameOverDelay);
    return;
  }
  reviewFirst = true;
  show(panel_review, true);
  invoke("activeNoThanks", kGameOverDelay);
}

void canves_click::gameOverPanel() { show(panel_gameOver, true); }

// The control is found by position, as the panel's third child. Reordering the children would
// reveal a different one, and with fewer than three nothing happens.
void canves_click::activeNoThanks() {
  // The decline control comes up a moment after the offer, so a tap meant for the game does
  // not dismiss it unread.
  if (panel_review && panel_review->children().size() > 2) panel_review->children()[2]->setActive(true);
}

void canves_click::review_no() {
  show(panel_review, false);
  show(panel_gameOver, true);
}

void canves_click::false_textNotenough() { review_no(); }

// ---------------------------------------------------------------------------------------------
// The boss and the level's completion

void canves_click::ShowBoss() {
  // The introduction takes the table's place for two seconds, then showBos closes it and brings in
  // a boss.
  show(table, false);
  show(bossShowpanel, true);
  invoke("showBos", kBossShowSeconds);
}

void canves_click::showBos() {
  eng::Engine& e = eng::Engine::get();
  show(bossShowpanel, false);
  if (boss.empty()) {
    e.log.line("config fault: canves_click on \"" + object().path() + "\" has no boss to bring; fill `boss`");
    return;
  }
  // The last boss of the list is never drawn, except when it is the only one.
  const int32_t choices = int32_t(boss.size()) - 1;
  // With three bosses choices is 2, so r is 0 or 1. A single boss gives choices 0 and skips the
  // draw, because the range would be empty.
  const size_t r = choices > 0 ? size_t(e.random.range(0, choices)) : 0;
  show(boss[r], true);
}

void canves_click::winningPanel() {
  // First link of a timed chain: fireWorkOn follows after two seconds and click_game_Compleat five
  // seconds after that, so completion comes seven seconds after the win.
  show(bossDefeat, true);
  invoke("fireWorkOn", kBossDefeatSeconds);
}

void canves_click::fireWorkOn() {
  show(bossDefeat, false);
  invoke("click_game_Compleat", kCompletionDelay);
}

void canves_click::click_game_Compleat() {
  eng::Engine& e = eng::Engine::get();
  eng::SettingsStore& p = prefs();
  MyGameManager::speedOfObjects = 0;
  show(bossDefeat, false);

  // Read before the counter moves on, so the reward, the rating prompt and the analytics event all
  // refer to the level just finished.
  const int32_t level = p.getInt("Level");
  if (level == 0 && !p.hasKey("RewardKnife")) {
    // This is the key MyLevelsLocker::ownedKey builds for knife 1. It is written before
    // customUnlockCheck, which reads the store to decide which overlays to hide.
    p.setInt("Unlockedlevelis1", 1);
    show(aku1, true);
    if (mll) mll->customUnlockCheck();
    p.setInt("currentKnife", 1);
  }
  // A nonzero "rate" keeps the prompt away at every level.
  if (p.getInt("rate") == 0 && asksForRating(level)) show(aku2, true);

  // The target grows by a fifth per level and the fall speed below by a fixed 0.2: from the seeded
  // 30 and 1.3, one completion gives 36 and 1.5, the next 43.2 and 1.7.
  p.setFloat("SliderMaxVal", p.getFloat("SliderMaxVal") * 1.2f);
  e.analytics.event("c_level_complete" + std::to_string(level));
  p.addIntSaturating("Level", 1);
  p.setFloat("FallSpeed", p.getFloat("FallSpeed") + 0.2f);

  show(panel_gameCompleat, true);
  if (gm) {
    gm->faile_bool = false;
    gm->isPlaying = false;
  }
  buttonSound();
}

void canves_click::HideCongrats() { show(aku1, false); }

}  // namespace game
