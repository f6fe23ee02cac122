// The level outcome operations of the game controller: completion and its rewards, failure with
// its one revive, the doubled reward, and the navigation that reloads the scene afterwards.
//
// A failure freezes the game (time scale 0) while the revive offer stands, so the offer's own
// timers run on real time through the Invoker and the ad manager's reports are polled every frame.
// The level ends once: whichever of completion and failure comes first owns the outcome. A failure
// reported after completion is ignored; a completion reported while the knife is down waits for the
// revive and is dropped with the scene when there is none.
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/time/Invoker.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManager.h"
#include "game/core/Visibility.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/play/PlayerCollision.h"
#include "game/ui/UserInterfaceController.h"

namespace game {

namespace {

// Reward-type codes of the ad manager.
constexpr int kReviveReward = 2;
constexpr int kDoubleReward = 3;

constexpr int kCoinsPerLevel = 100;

// Play coming back brings the music back, unless the player has switched it off: the switch is
// kept in the store and outlasts any revive.
bool musicSwitchedOn() {
  const auto& prefs = eng::Engine::get().settings;
  return !prefs.hasKey("music") || prefs.getInt("music") != 0;
}
// Without a video to offer, one gem is not reason enough to stop the game for the offer.
constexpr int kGemsForOfferWithoutVideo = 2;

constexpr double kFlashSeconds = 1;
constexpr double kSlowMotionSeconds = 1.5;  // scaled; 3 s of real time at half speed
constexpr double kSkipAfter = 2;            // real time
constexpr double kOfferLapsesAfter = 4.5;   // real time
constexpr double kReviveCountdown = 1;      // real time
constexpr double kConfettiSeconds = 3;
constexpr double kStopAfterPanel = 2;
constexpr double kPlayItNowAfter = 2;

bool isRatingLevel(int level) {
  for (int l : {2, 5, 8, 11, 15, 18})
    if (level == l) return true;
  return false;
}


bool shown(const eng::ObjectRef& o) { return o && o->activeInHierarchy(); }

void write(const eng::Ref<eng::Label>& label, float amount) {
  if (label) label->text = shortestDecimal(amount);
}

// While the player keeps sound on, the outcome mutes and restores it; sound switched off stays off.
void setVolumeIfSoundOn(float volume) {
  eng::Engine& e = eng::Engine::get();
  if (e.settings.getInt("sound") == 1) e.audio.volume = volume;
}

void setTimeScale(double s) { eng::Engine::get().time.setTimeScale(s); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Completion

void GameManager::Levelcompleted() {
  if (lcc) return;
  if (failing_) {
    completionHeld_ = true;
    return;
  }
  lcc = true;

  eng::Engine& e = eng::Engine::get();
  auto& prefs = e.settings;
  const bool rated = prefs.getInt("Rated") == 1;

  if (!rated && isRatingLevel(currentLevel)) show(rateUsPanel, true);
  if (!rated && !isRatingLevel(currentLevel)) LevelCompleteOnpanel();

  // The store opens by itself once, after the third level, to show what the coins are for.
  bool storeShown = false;
  if (prefs.getInt("StoreVisit") == 1) {
    LevelCompleteOnpanel();
  } else if (currentLevel == 3) {
    prefs.setInt("StoreVisit", 1);
    if (ui) {
      ui->KnifeStoreOpen();
      storeShown = shown(ui->knifeStorePanel);
    }
  }
  // "Level" is shared with the run, which can bring a player who has rated past level 3 without the
  // store's visit; such a completion would show nothing and leave the player no way on.
  if (!storeShown && !shown(rateUsPanel) && !shown(levelCompletePanel)) LevelCompleteOnpanel();

  const int64_t levelReward = int64_t(kCoinsPerLevel) * currentLevel;
  rewardSoFar += float(levelReward);

  show(bgMusic, false);
  if (ad) ad->playOneShot(levelCompletedSound);
  gameCompleted = true;

  write(scoreText1, rewardSoFar);
  write(scoreText2, rewardSoFar);
  write(singleScoreText, rewardSoFar);
  write(doubleScoreText, rewardSoFar * 2);

  show(confeti, true);
  show(confeti2, true);
  invoke("endconfeti", kConfettiSeconds);

  e.analytics.event("level_complete", {{"level", std::to_string(currentLevel)}});

  // Paid and raised now, so leaving from the panel in any way keeps the progress.
  prefs.addIntSaturating("coins", levelReward);
  prefs.setInt("Level", prefs.getInt("Level") + 1);
}

void GameManager::LevelCompleteOnpanel() {
  show(levelCompletePanel, true);
  const bool video = AdsManager::Instance().RewardIsAvailable();
  show(doubleReward, video);
  show(singleReward, !video);
}

void GameManager::endconfeti() {
  setVolumeIfSoundOn(0);
  show(confeti, false);
  show(confeti2, false);
}

void GameManager::completeElse() {
  show(levelCompletePanel, true);
  invoke("stopAll", kStopAfterPanel);
}

void GameManager::stopAll() { setTimeScale(0); }

void GameManager::disablePlayerCollider() {
  if (playerCollider) playerCollider->setEnabled(false);
}

void GameManager::disableWhiteu() { show(Whiteu, false); }

void GameManager::watchVideoToClaimDoubleReward() {
  setTimeScale(1);
  AdsManager::Instance().ShowSecondaryRewardedAd(kDoubleReward);
}

// ---------------------------------------------------------------------------------------------
// Failure

void GameManager::LevelFailed() {
  eng::Engine& e = eng::Engine::get();
  // Two hazards can reach the knife in one physics step, and a hazard can still reach it after the
  // level was won: the level ends once.
  if (lcc || failing_) {
    e.log.line(std::string("LevelFailed ignored: the level has already ") + (lcc ? "completed" : "failed"));
    return;
  }
  e.log.line("LevelFailed");
  failing_ = true;

  show(Whiteu, true);
  invoke("disableWhiteu", kFlashSeconds);
  setTimeScale(0.5);
  setVolumeIfSoundOn(0);

  const bool video = AdsManager::Instance().RewardIsAvailable();
  if (alreadyTaken || (!video && e.settings.getInt("diamonds") < kGemsForOfferWithoutVideo)) {
    directFailed();
  } else {
    invoke("levelFailedAsal", kSlowMotionSeconds);
  }
}

void GameManager::levelFailedAsal() {
  if (tutorialMode) return;
  gameFailed = true;
  show(player, false);
  show(bgMusic, false);
  if (ad) ad->playOneShot(levelFailedSound);
  show(revivePanel, true);
  disablePlayerCollider();
  reviveOffered_ = true;

  // The game stands still while the player decides, so the offer keeps its time on the real clock.
  eng::Invoker::invokeDelayed([this] { skipEnabler(); }, kSkipAfter, this);
  eng::Invoker::invokeDelayed([this] { revivePanelDisabler(); }, kOfferLapsesAfter, this);
  setTimeScale(0);
}

void GameManager::revivePanelDisabler() {
  if (!gameFailed) return;
  if (eng::Object* boss = eng::Engine::get().world.findWithTag("BossParent")) {
    boss->setActive(false);
    lapseHidBoss_ = *boss;
  }
  show(revivePanel, false);
  write(scoreText3, rewardSoFar);
  show(levelFailedPanel, true);
}

void GameManager::directFailed() {
  eng::Engine& e = eng::Engine::get();
  e.analytics.event("level_fail", {{"level", std::to_string(currentLevel)}});
  show(player, false);
  setTimeScale(1);
  show(bgMusic, false);
  if (ad) ad->playOneShot(levelFailedSound);
  gameFailed = true;
  disablePlayerCollider();
  if (eng::Object* boss = e.world.findWithTag("BossParent")) boss->setActive(false);
  write(scoreText3, rewardSoFar);
  show(levelFailedPanel, true);
}

// ---------------------------------------------------------------------------------------------
// Revive

void GameManager::watchVideoForRevive() { AdsManager::Instance().ShowSecondaryRewardedAd(kReviveReward); }

void GameManager::useGemsToRevive() {
  auto& prefs = eng::Engine::get().settings;
  // Gems are only spent on a revive that happens, and never below zero.
  if (!reviveOffered_ || prefs.getInt("diamonds") < 1) return;
  prefs.addIntSaturating("diamonds", -1);
  reviveFunc();
}

void GameManager::reviveFunc() {
  // Only the standing offer can be taken up, once: a video report that arrives with no offer (a
  // second report, or one from a scene that has since been left) revives nothing.
  if (!reviveOffered_) return;
  reviveOffered_ = false;
  failing_ = false;

  setVolumeIfSoundOn(1);
  if (pc) {
    pc->playerHealth = 100.f;
    pc->Review();
  }
  alreadyTaken = true;
  show(player, true);
  show(bgMusic, musicSwitchedOn());
  show(revivePanel, false);
  if (playerCollider) playerCollider->setEnabled(true);
  // A jug target reached before the knife died stays reached: the spawn director still has to see
  // it to complete the level.
  gameFailed = false;
  gamePaused = false;

  // A video can end after the offer lapsed; the player watched it, so the revive still counts and
  // the failed panel and the boss the lapse hid make way for play again.
  show(levelFailedPanel, false);
  if (lapseHidBoss_) {
    lapseHidBoss_->setActive(true);
    lapseHidBoss_ = {};
  }

  // The real-time lapse still fires; it finds the failure cleared and does nothing.
  cancelInvoke("revivePanelDisabler");

  show(threeTwoOne, true);
  eng::Invoker::invokeDelayed([this] { startNow(); }, kReviveCountdown, this);
  setTimeScale(0);
}

void GameManager::startNow() {
  show(threeTwoOne, false);
  setTimeScale(1);
  if (completionHeld_) {
    completionHeld_ = false;
    Levelcompleted();
  }
}

void GameManager::skipEnabler() { show(skipButton, true); }

void GameManager::revive() {
  gameFailed = false;
  failing_ = false;
  show(levelFailedPanel, false);
  show(threeTwoOne, true);
  invoke("PlayItNow", kPlayItNowAfter);
  eng::Invoker::invokeDelayed([this] { PlayItNow(); }, kPlayItNowAfter, this);
  setTimeScale(0);
}

void GameManager::PlayItNow() {
  show(knifeImage, true);
  show(bgMusic, musicSwitchedOn());
  if (playerCollider) playerCollider->setEnabled(true);
  setTimeScale(1);
  show(threeTwoOne, false);
}

// ---------------------------------------------------------------------------------------------
// Navigation: every way out reloads the game scene; the class-level flags say what the new scene
// does.

void GameManager::reloadFor(bool& intent) {
  eng::Engine& e = eng::Engine::get();
  setTimeScale(1);
  intent = true;
  AdsManager::Instance().ShowPrimaryInterstitial();
  e.scenes.load(0);
}

void GameManager::Next() { reloadFor(next); }

void GameManager::Restart() { reloadFor(restart); }

void GameManager::Home() { reloadFor(home); }

void GameManager::levelOne() {
  eng::Engine& e = eng::Engine::get();
  e.settings.setInt("Level", 1);
  e.scenes.load(0);
}

void GameManager::levelTen() {
  eng::Engine& e = eng::Engine::get();
  e.settings.setInt("Level", 10);
  e.scenes.load(0);
}

void GameManager::skipRevive() {}

void GameManager::hideRectBanner() {}

}  // namespace game
