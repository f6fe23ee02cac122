/*
 * Runs the menus and overlays of the main game. start looks up the objects it works on and dresses
 * the menu for the stored level; after that, work comes in through the operations registered by
 * name and through update and lateUpdate. Switches and currencies are read from the settings store
 * when needed, not kept here, so a change made elsewhere reaches the labels at the next update.
 * Panels open through openPanel and leave through PanelClose, a routine that animates first and
 * deactivates later. The pause panel, the time scale and gamePaused have to change together.
 */
#include "game/ui/UserInterfaceController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManager.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/core/Visibility.h"

namespace game {

namespace {

constexpr double kPanelCloseSeconds = 0.5;
constexpr double kSabrunSeconds = 1;
constexpr double kLoadingSeconds = 6;
constexpr int32_t kCashGift = 50000;
constexpr int kLastPreviewedLevel = 20;  // ten bosses, one every two levels

eng::SettingsStore& prefs() { return eng::Engine::get().settings; }

// Anything but a stored 1 counts as off, and PauseGame and ResumeGame then leave the volume alone.
bool soundIsOn() { return prefs().getInt("sound") == 1; }

void write(const eng::Ref<eng::Label>& label, const std::string& text) {
  if (eng::Label* l = label.get()) l->text = text;
}

// An empty renderer is skipped quietly, while a list too short for the index is logged and the
// renderer keeps its sprite. The field name serves the log line alone.
void setSprite(const eng::Ref<eng::SpriteRenderer>& renderer, const std::vector<std::string>& sprites, size_t i,
               const char* field) {
  if (!renderer) return;
  if (i >= sprites.size()) {
    eng::Engine::get().log.line(std::string("config fault: UserInterfaceController has no entry ") +
                                std::to_string(i) + " in `" + field + "`; give it one sprite per boss");
    return;
  }
  renderer->sprite = sprites[i];
}

// The animator of a closable panel: the first on or under it that knows "PanelClose", so that other
// animators inside a panel (a spinning prize, confetti) cannot take its place.
eng::Animator* panelAnimator(eng::Object& panel) {
  std::vector<eng::Animator*> animators;
  panel.getAllInChildren(animators);
  for (eng::Animator* a : animators)
    for (const auto& p : a->parameterValues())
      if (p.name == "PanelClose") return a;
  // With no match the caller skips the animation, and the panel simply disappears when PanelClose
  // deactivates it.
  return nullptr;
}

}  // namespace

std::span<const eng::Operation> UserInterfaceController::operations() const {
  // Static, because the returned span points into this table after the call ends. invoke and
  // startRoutine below use the same strings, so a renamed entry has to be changed there too.
  static constexpr eng::Operation ops[] = {
      eng::op<&UserInterfaceController::Restart>("Restart"),
      eng::op<&UserInterfaceController::TapToPlay>("TapToPlay"),
      eng::op<&UserInterfaceController::Loading>("Loading"),
      eng::op<&UserInterfaceController::Revive>("Revive"),
      eng::op<&UserInterfaceController::KnifeStoreOpen>("KnifeStoreOpen"),
      eng::op<&UserInterfaceController::SettingsOpen>("SettingsOpen"),
      eng::op<&UserInterfaceController::WheelOpen>("WheelOpen"),
      eng::op<&UserInterfaceController::ComingSoonShow>("ComingSoonShow"),
      eng::op<&UserInterfaceController::ClosePanel>("ClosePanel"),
      eng::op<&UserInterfaceController::PauseGame>("PauseGame"),
      eng::op<&UserInterfaceController::ResumeGame>("ResumeGame"),
      eng::op<&UserInterfaceController::SoundOn>("SoundOn"),
      eng::op<&UserInterfaceController::SoundOff>("SoundOff"),
      eng::op<&UserInterfaceController::MusicOn>("MusicOn"),
      eng::op<&UserInterfaceController::MusicOff>("MusicOff"),
      eng::op<&UserInterfaceController::TapSound>("TapSound"),
      eng::op<&UserInterfaceController::UpdateCurrency>("UpdateCurrency"),
      eng::op<&UserInterfaceController::giveCash>("giveCash"),
      eng::op<&UserInterfaceController::Sabrundisabler>("Sabrundisabler"),
      eng::op<&UserInterfaceController::StopLoading>("StopLoading"),
      eng::op<&UserInterfaceController::PanelClose>("PanelClose"),
  };
  return ops;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void UserInterfaceController::start() {
  eng::Engine& e = eng::Engine::get();
  if (gm) gameManager = gm->get<GameManager>();
  if (!gameManager) e.log.line("config fault: UserInterfaceController on \"" + object().path() +
                               "\" has no game controller; set `gm` to the object that carries it");

  if (GameManager::hideMainMenu) show(mainMenuObj, false);

  // Looked up once and kept, so that MusicOff can show the object again after start or MusicOn has
  // hidden it.
  bgMusic = e.world.findWithTag("bgMusic");
  // The music switch is kept in the store, so music switched off stays off after a restart.
  if (prefs().hasKey("music") && prefs().getInt("music") == 0) show(bgMusic, false);

  if (mainMenuObj)
    if (auto* anim = mainMenuObj->get<eng::Animator>()) {
      mainMenuAnim = anim;
      anim->setBool("ShowMenu", true);
    }
  if (auto* source = object().get<eng::AudioSource>()) audio = source;

  UpdateCurrency();
  const int level = prefs().getInt("Level");
  write(levelText, "LEVEL " + std::to_string(level));
  showBossPreview(level);
}

// Shows entries without hiding the others, so it relies on running once, from start, over a scene
// where they begin hidden. A negative level gets the frame and nothing else.
void UserInterfaceController::showBossPreview(int level) {
  if (level == 0) {
    show(bossShowInner[0], true);
    show(Comingbosses[0], true);
  } else if (level > 0 && level <= kLastPreviewedLevel) {
    // Levels 1 and 2 give 0, levels 3 and 4 give 1, and levels 19 and 20 give 9, the last index of
    // the kBosses arrays. Raising kLastPreviewedLevel without kBosses would index past them.
    const size_t k = size_t((level - 1) / 2);
    show(bossShowInner[k], true);
    show(Comingbosses[k], true);
    setSprite(bg, bgs, k, "bgs");
    setSprite(markBG, allMarksbg, k, "allMarksbg");
    show(bossShowImage, true);
  } else if (level > kLastPreviewedLevel) {
    // Every boss has been met: no preview, and the backdrop pair is a surprise, one index for both
    // layers so that they stay a matching pair.
    show(bossShowImage, false);
    // The index is drawn from the size of bgs alone. Where allMarksbg is shorter, setSprite logs
    // the gap and leaves that layer as it was.
    if (!bgs.empty()) {
      const size_t r = size_t(eng::Engine::get().random.range(0, int32_t(bgs.size())));
      setSprite(bg, bgs, r, "bgs");
      setSprite(markBG, allMarksbg, r, "allMarksbg");
    }
  } else {
    show(bossShowImage, true);
  }
}

void UserInterfaceController::update() {
  // levelUnderWay has to come before the two flags: it is false without a game controller, which
  // keeps the reads through gameManager from following an empty reference.
  if (eng::Engine::get().input.keyDown(eng::Key::Escape) && levelUnderWay() && !gameManager->gameFailed &&
      !gameManager->gameCompleted) {
    gameManager->gamePaused = true;
    PauseGame();
  }
  // Polling each frame is what brings purchases and gifts to the labels; nothing that changes a
  // balance has to notify this class.
  UpdateCurrency();
}

void UserInterfaceController::lateUpdate() {
  // After every update and delayed call of the frame, so nothing that ran in this frame can
  // restart the clock behind the pause panel.
  if (pausePanel && pausePanel->activeInHierarchy()) eng::Engine::get().time.setTimeScale(0);
}

bool UserInterfaceController::levelUnderWay() const { return gameManager && gameManager->isPlaying; }

// ---------------------------------------------------------------------------------------------
// Operations

void UserInterfaceController::Restart() { eng::Engine::get().scenes.load(0); }

void UserInterfaceController::TapToPlay() {
  if (mainMenuAnim) mainMenuAnim->setBool("ShowMenu", false);
  show(sabrun, true);
  show(HUD, true);
  invoke("Sabrundisabler", kSabrunSeconds);
}

void UserInterfaceController::Loading() {
  show(loading, true);
  startRoutine("StopLoading");
}

void UserInterfaceController::Revive() {
  show(gameOverPanel, false);
  eng::Engine::get().time.setTimeScale(1);
}

// Leaves other panels as they are, so several can be open at once; PanelClose deals with them all.
void UserInterfaceController::openPanel(const eng::ObjectRef& panel) {
  if (mainMenuAnim) mainMenuAnim->setBool("ShowMenu", false);
  show(panel, true);
}

void UserInterfaceController::KnifeStoreOpen() { openPanel(knifeStorePanel); }

void UserInterfaceController::SettingsOpen() {
  openPanel(settingsPanel);
  // A stored value that is neither on nor off leaves its pair as it stands.
  switch (prefs().getInt("sound")) {
    case 0: show(soundOn, false), show(soundOff, true); break;
    case 1: show(soundOff, false), show(soundOn, true); break;
    default: break;
  }
  switch (prefs().getInt("music")) {
    case 0: show(musicOn, false), show(musicOff, true); break;
    case 1: show(musicOff, false), show(musicOn, true); break;
    default: break;
  }
}

void UserInterfaceController::WheelOpen() { openPanel(wheel); }

void UserInterfaceController::ComingSoonShow() { openPanel(comingSoonPanel); }

void UserInterfaceController::ClosePanel() {
  AdsManager::Instance().HideBanner();
  // The routine hides the banner as well, which covers a start by name that does not pass through
  // here.
  startRoutine("PanelClose");
}

void UserInterfaceController::PauseGame() {
  eng::Engine& e = eng::Engine::get();
  if (gameManager) gameManager->gamePaused = true;
  show(pausePanel, true);
  if (soundIsOn()) e.audio.volume = 0.f;
  e.time.setTimeScale(0);
}

void UserInterfaceController::ResumeGame() {
  eng::Engine& e = eng::Engine::get();
  // The restored time scale lasts only if the panel is hidden, since lateUpdate sets it back to 0
  // while the panel is active.
  show(pausePanel, false);
  if (gameManager) gameManager->gamePaused = false;
  // Without the check, resuming would bring back the sound for a player who has switched it off.
  if (soundIsOn()) e.audio.volume = 1.f;
  e.time.setTimeScale(1);
}

void UserInterfaceController::SoundOn() {
  show(soundOn, false);
  show(soundOff, true);
  eng::Engine::get().audio.volume = 0.f;
  prefs().setInt("sound", 0);
}

void UserInterfaceController::SoundOff() {
  show(soundOff, false);
  show(soundOn, true);
  eng::Engine::get().audio.volume = 1.f;
  prefs().setInt("sound", 1);
}

void UserInterfaceController::MusicOn() {
  show(musicOn, false);
  show(musicOff, true);
  // Music is switched through its own object, not the global volume, so other sounds go on
  // playing.
  show(bgMusic, false);
  prefs().setInt("music", 0);
}

void UserInterfaceController::MusicOff() {
  show(musicOff, false);
  show(musicOn, true);
  show(bgMusic, true);
  prefs().setInt("music", 1);
}

void UserInterfaceController::TapSound() {
  if (audio && clickSound) audio->playOneShot(clickSound);
}

void UserInterfaceController::UpdateCurrency() {
  // Coins and diamonds have a formatter each, because one shared between them would see a
  // different number on nearly every call and format it again.
  const std::string& coins = coinsShown_(prefs().getInt("coins"));
  const std::string& diamonds = diamondsShown_(prefs().getInt("diamonds"));
  for (const auto* label : {&coinsText, &coinsText3, &coinsText4}) write(*label, coins);
  for (const auto* label : {&diamondsText, &diamondsText2, &diamondsText3, &diamondsText4}) write(*label, diamonds);
  // The completion panel's coin label shows the reward so far, not the balance; its diamond label
  // shows the balance like the others.
  write(coinsText2, rewardShown_(GameManager::rewardSoFar));
}

// A saturating add stops at the limit: 2147480000 plus 50000 would pass 2147483647, and a balance
// wrapped to a negative number would fail every price check in the store.
void UserInterfaceController::giveCash() { prefs().addIntSaturating("coins", kCashGift); }

void UserInterfaceController::Sabrundisabler() { show(sabrun, false); }

eng::Routine UserInterfaceController::StopLoading() {
  co_await eng::seconds(kLoadingSeconds);
  show(loading, false);
}

eng::Routine UserInterfaceController::PanelClose() {
  AdsManager::Instance().HideBanner();
  // Decided before the wait, so the menu comes in while the panels go out.
  if (mainMenuAnim && !levelUnderWay()) mainMenuAnim->setBool("ShowMenu", true);
  // Every open panel animates out together, whichever the player closed.
  for (const eng::ObjectRef* p : {&settingsPanel, &knifeStorePanel, &wheel, &comingSoonPanel, &privacyPolicy})
    if (*p && (*p)->activeInHierarchy())
      if (eng::Animator* anim = panelAnimator(**p)) anim->setBool("PanelClose", true);
  // Deactivating at once would cut the closing animation short, so this wait has to cover its
  // length.
  co_await eng::seconds(kPanelCloseSeconds);
  for (const eng::ObjectRef* p : {&privacyPolicy, &knifeStorePanel, &settingsPanel, &wheel, &comingSoonPanel})
    show(*p, false);
}

}  // namespace game
