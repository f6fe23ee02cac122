/*
 * Brings a freshly loaded scene from the stored player record to running play. start() seeds and
 * repairs the settings before it reads them, picks the word and the level parameters, then either
 * waits for tapToPlay or, after a next or restart, books DS. From there control runs through named
 * timers: tapToPlay, ttp, then playNow and playNow2. update() polls the ad manager's flags, so a
 * watched video takes effect here at the next update. Static members carry the word and the
 * player's intent across reloads, while ordinary members start anew.
 */
#include "game/core/GameManager.h"
#include "game/core/Format.h"
#include "game/core/Visibility.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManager.h"
#include "game/core/LevelTable.h"
#include "game/core/Spawning.h"
#include "game/core/StoredRanges.h"
#include "game/core/goDown.h"
#include "game/ui/Store.h"

namespace game {


// The names given to invoke in this class, such as "ttp" or "DS", are the ones listed here; keep
// both spellings the same when renaming.
std::span<const eng::Operation> GameManager::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&GameManager::tapToPlay>("tapToPlay"), eng::op<&GameManager::ttp>("ttp"),
      eng::op<&GameManager::playNow>("playNow"),     eng::op<&GameManager::playNow2>("playNow2"),
      eng::op<&GameManager::DS>("DS"),               eng::op<&GameManager::removeTutorials>("removeTutorials"),
      eng::op<&GameManager::acceptPolicy>("acceptPolicy"),
      eng::op<&GameManager::Addnow>("Addnow"),       eng::op<&GameManager::Hiphop>("Hiphop"),
      eng::op<&GameManager::showStars>("showStars"), eng::op<&GameManager::s2>("s2"),
      eng::op<&GameManager::s3>("s3"),               eng::op<&GameManager::wordCompleted>("wordCompleted"),
      eng::op<&GameManager::Levelcompleted>("Levelcompleted"),
      eng::op<&GameManager::LevelCompleteOnpanel>("LevelCompleteOnpanel"),
      eng::op<&GameManager::endconfeti>("endconfeti"),
      eng::op<&GameManager::completeElse>("completeElse"),
      eng::op<&GameManager::stopAll>("stopAll"),
      eng::op<&GameManager::disablePlayerCollider>("disablePlayerCollider"),
      eng::op<&GameManager::disableWhiteu>("disableWhiteu"),
      eng::op<&GameManager::watchVideoToClaimDoubleReward>("watchVideoToClaimDoubleReward"),
      eng::op<&GameManager::LevelFailed>("LevelFailed"),
      eng::op<&GameManager::levelFailedAsal>("levelFailedAsal"),
      eng::op<&GameManager::revivePanelDisabler>("revivePanelDisabler"),
      eng::op<&GameManager::directFailed>("directFailed"),
      eng::op<&GameManager::watchVideoForRevive>("watchVideoForRevive"),
      eng::op<&GameManager::useGemsToRevive>("useGemsToRevive"),
      eng::op<&GameManager::reviveFunc>("reviveFunc"),
      eng::op<&GameManager::startNow>("startNow"),
      eng::op<&GameManager::skipEnabler>("skipEnabler"),
      eng::op<&GameManager::revive>("revive"),
      eng::op<&GameManager::PlayItNow>("PlayItNow"),
      eng::op<&GameManager::Next>("Next"),
      eng::op<&GameManager::Restart>("Restart"),
      eng::op<&GameManager::Home>("Home"),
      eng::op<&GameManager::levelOne>("levelOne"),
      eng::op<&GameManager::levelTen>("levelTen"),
      eng::op<&GameManager::skipRevive>("skipRevive"),
      eng::op<&GameManager::hideRectBanner>("hideRectBanner"),
  };
  return ops;
}

void GameManager::resetClassState() {
  // `flagged` has to fall together with `word`: left true beside an empty word, it would make
  // restoreWord skip the choice and show no letters.
  next = restart = home = hideMainMenu = tutorialMode = flagged = false;
  word.clear();
  Wordcompleted.clear();
  tempNo = 0;
  rewardSoFar = 0.f;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GameManager::start() {
  eng::Engine& e = eng::Engine::get();
  auto& prefs = e.settings;

  // 1. The corner markers sit on the bottom edge whatever the screen's shape.
  if (eng::Camera* cam = eng::Camera::main()) {
    // Viewport x runs from 0 to 1 across the screen, so the markers stand 5% in from either side.
    if (BL) BL->transform.setPosition(cam->viewportToWorld({0.05f, 0.f, 0.f}));
    if (BR) BR->transform.setPosition(cam->viewportToWorld({0.95f, 0.f, 0.f}));
  }

  // 2-6. The player's record.
  seedRecord();

  // 7. The chosen knife goes on the player's knife.
  if (st) st->knifeSet();

  // 8-9.
  rewardSoFar = 0.f;
  lcc = false;
  // Sound switched off stays off across a restart of the application: the volume the process
  // starts with is 1, so "off" has to be applied here as well as "on".
  if (prefs.getInt("sound") == 1) e.audio.volume = 1.f;
  else if (prefs.getInt("sound") == 0) e.audio.volume = 0.f;

  // 10. The start at which the tutorial key is created is the one that runs the tutorial.
  if (!prefs.hasKey("tutMode")) {
    prefs.setInt("tutMode", 0);
    tutorialMode = true;
  }

  // 11-12.
  restoreWord();

  // 13-14.
  e.time.setTimeScale(1);
  if (!prefs.hasKey("Level")) prefs.setInt("Level", 1);

  // 15. Next level and restart skip the main menu.
  if (next || restart) {
    // Counted from here, DS runs at 6 s, ttp at 6.5, playNow at 8.5 and playNow2 at 10.5.
    invoke("DS", 6);
  } else if (home) {
    isPlaying = false;
    // Being static, the flag would otherwise still be set at the next reload.
    home = false;
    hideMainMenu = false;
  } else {
    isPlaying = false;
  }

  // 16-18.
  currentLevel = prefs.getInt("Level");
  e.analytics.event("level_start", {{"level", std::to_string(currentLevel)}});
  applyLevelParameters();
  // Must follow applyLevelParameters, which may replace the scene's jugsToFill.
  reqScore = jugsToFill * kScorePerJug;

  // 19. The jug sits near the bottom left corner on any screen.
  if (eng::Camera* cam = eng::Camera::main())
    if (jug) jug->transform.setPosition(cam->viewportToWorld({0.15f, 0.125f, 20.f}));
}

// Each value is seeded behind its own key, so a later start leaves the player's changes alone.
// start() reads "sound" afterwards and depends on this having run.
void GameManager::seedRecord() {
  auto& prefs = eng::Engine::get().settings;
  // Data from a layout without the marker is discarded wholesale.
  if (!prefs.hasKey("versionControl")) {
    prefs.deleteAll();
    // Written after the wipe, which would otherwise take the marker too and make every start erase
    // the record.
    prefs.setFloat("versionControl", 1.2f);
  }
  bringStoredValuesIntoRange(prefs, eng::Engine::get().log);
  if (prefs.getInt("privacyPolicy") == 0) {
    // Set when the panel is shown, not when it is accepted, so the panel comes up once.
    prefs.setInt("privacyPolicy", 1);
    show(privacyPolicy, true);
  }
  // Tests for the key rather than the amount: a player who has spent down to 0 coins is not given
  // 100 again.
  if (!prefs.hasKey("coins")) {
    prefs.setInt("coins", 100);
    prefs.setInt("knifeUnlock0", 1);
  }
  if (!prefs.hasKey("diamonds")) prefs.setInt("diamonds", 5);
  // Switches sound and music on a single time; without this guard a player's "off" would be undone
  // at each start.
  if (prefs.getInt("initialSound") == 0) {
    prefs.setInt("sound", 1);
    prefs.setInt("music", 1);
    prefs.setInt("initialSound", 1);
  }
}

void GameManager::restoreWord() {
  auto& prefs = eng::Engine::get().settings;
  const int stored = prefs.getInt("WordNo");
  // Accepts 0 to 47; a missing or other number goes back to the first word, in the store as well.
  if (prefs.hasKey("WordNo") && stored < 48 && stored >= 0) {
    wordNumberFromList = stored;
  } else {
    prefs.setInt("WordNo", 0);
    wordNumberFromList = 0;
  }

  if (flagged) {
    // An earlier scene of this process chose the word: hide what was already collected.
    for (char c : Wordcompleted) checkAlphabet2(c);
  } else {
    flagged = true;
    // A number past the end of the list gives an empty word, so no letters are written. Capitals
    // matter because checkAlphabet2 compares characters exactly.
    word = size_t(wordNumberFromList) < allWords.size() ? upper(allWords[size_t(wordNumberFromList)]) : std::string();
  }
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string letter(1, word[i]);
    // The two label rows are checked separately, so a word longer than a row just loses its last
    // letters there.
    if (i < wordText.size() && wordText[i]) wordText[i]->text = letter;
    if (i < wordText2.size() && wordText2[i]) wordText2[i]->text = letter;
  }
}

void GameManager::applyLevelParameters() {
  // A level without parameters in the table keeps the values set in the scene.
  if (auto p = levelParameters(currentLevel)) {
    moveSpeed = p->moveSpeed;
    jugsToFill = p->jugsToFill;
    beeDifficulty = p->beeDifficulty;
  }
}

// Hides one slot per call, the first still active with this letter. For BOOK, the first O hides
// slot 1 and the second O slot 2; a further O finds nothing and changes nothing.
void GameManager::checkAlphabet2(char c) {
  for (size_t i = 0; i < word.size() && i < wordText.size(); ++i) {
    if (word[i] != c || !wordText[i]) continue;
    eng::Object& slot = wordText[i]->object();
    // activeSelf reads the slot's own flag, so collected letters are told apart even while a
    // parent is hidden.
    if (!slot.activeSelf()) continue;
    slot.setActive(false);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Per frame (also at time scale 0)

void GameManager::update() {
  UIStuff();
  auto& prefs = eng::Engine::get().settings;
  AdsManager& ads = AdsManager::Instance();

  if (ads.watchedReviveVideo) {
    show(revivePanel, false);
    // Lowered so that one video gives one call; reviveFunc itself turns the call down when no
    // offer stands.
    ads.watchedReviveVideo = false;
    reviveFunc();
  }
  // One gem is the price useGemsToRevive takes, hence the threshold.
  show(RvG, prefs.getInt("diamonds") >= 1);
  show(RvV, ads.RewardIsAvailable());
  if (ads.giveDoubleReward) {
    // Levelcompleted has already paid the reward once, so adding it again makes the double. At
    // level 3, with 300 paid, this adds 300 and the label reads 600.
    prefs.addIntSaturating("coins", int64_t(rewardSoFar));
    show(doubled, true);
    show(doubleReward, false);
    ads.giveDoubleReward = false;
    if (doubledText) doubledText->text = std::to_string(int(rewardSoFar * 2));
    // Has to come after the payment and the label, which both work from the single amount.
    rewardSoFar *= 2;
  }
}

void GameManager::UIStuff() {
  if (eng::Label* l = textCurrentLevel.get()) l->text = currentLevelShown_(currentLevel);
  // Widened before adding, so the largest int does not overflow.
  if (eng::Label* l = textNextLevel.get()) l->text = nextLevelShown_(int64_t(currentLevel) + 1);
  // A score of 50 out of 200 fills a quarter; a target of zero or less shows an empty bar instead
  // of dividing by it.
  if (fillbar) fillbar->setFillAmount(reqScore > 0 ? float(score) / reqScore : 0.f);
}

// ---------------------------------------------------------------------------------------------
// Starting play

void GameManager::tapToPlay() {
  eng::Engine& e = eng::Engine::get();
  e.analytics.event("game_start");
  e.analytics.event("main_menu");
  invoke("ttp", 0.5);
  AdsManager::Instance().HideBanner();
}

void GameManager::ttp() {
  show(btnTapToStart, false);
  show(threeTwoOne, true);
  show(wordsTextGO, true);
  show(HUDPanel, true);
  // Both timers count from here, so playNow2 follows playNow by two seconds.
  invoke("playNow", 2);
  invoke("playNow2", 4);
}

void GameManager::playNow() {
  if (wordsTextAnim) wordsTextAnim->setEnabled(true);
  show(threeTwoOne, false);
  show(player, true);
  if (tutorialMode) {
    // The tutorial takes over; nothing spawns until it hands over.
    show(tutorials, true);
    show(tutorialsUI, true);
  } else {
    show(HUDPanel, true);
    show(spawnManager, true);
  }
  // Runs in the tutorial as well: there only the spawn manager is held back, while the descent and
  // isPlaying start as usual.
  if (gd) gd->stop = false;
  isPlaying = true;
}

void GameManager::playNow2() {
  // Repeats what playNow did, which matters only if the animator was switched off in the two
  // seconds between.
  if (wordsTextAnim) wordsTextAnim->setEnabled(true);
}

void GameManager::DS() {
  // Raised ahead of the countdown here, whereas a start from the menu leaves it false until
  // playNow.
  isPlaying = true;
  tapToPlay();
}

void GameManager::acceptPolicy() {
  // Only reports the event; seedRecord has already stored the policy key.
  eng::Engine::get().analytics.event("level_start", {{"level", "0"}});
}

// Hides the two tutorial objects and nothing more: tutorialMode keeps its value and the spawn
// manager is not started from here.
void GameManager::removeTutorials() {
  show(tutorials, false);
  show(tutorialsUI, false);
}

}  // namespace game
