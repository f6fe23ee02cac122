#include "game/ui/FortuneWheelManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManager.h"
#include "game/ui/Store.h"
#include "game/ui/TimeMaster.h"

namespace game {

namespace {

constexpr float kSpinSeconds = 4.f;
constexpr float kExtraTurns = 2880.f;  // eight whole turns beyond the sector
constexpr double kPrizeSeconds = 2.0;
constexpr std::chrono::hours kFreeTurnEvery{24};
// Knife awards unlock the lowest locked knife of these, both ends included.
constexpr int kFirstAwardKnife = 32;
constexpr int kLastAwardKnife = 48;
constexpr int kVideoForTurn = 1;  // the ad manager's reward-type code of a wheel turn

eng::SettingsStore& prefs() { return eng::Engine::get().settings; }

// A negative count, from a store edited by hand or a bug of old, would leave the player unable
// to earn a turn: the free turn and the video only top up an empty wheel.
int storedTurns() { return std::max(0, prefs().getInt("turn")); }

}  // namespace

std::span<const eng::Operation> FortuneWheelManager::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&FortuneWheelManager::TurnWheel>("TurnWheel"),
      eng::op<&FortuneWheelManager::watchAdToGetSpin>("watchAdToGetSpin"),
      eng::op<&FortuneWheelManager::ResetClock>("ResetClock"),
  };
  return ops;
}

void FortuneWheelManager::awake() {
  if (prefs().getInt("WheelStart") == 0) {
    prefs().setInt("WheelStart", 1);
    turn = 1;
    prefs().setInt("turn", 1);
  }
  if (auto* source = object().get<eng::AudioSource>()) ad = eng::Ref<eng::AudioSource>(*source);
}

void FortuneWheelManager::onEnable() {
  if (winObj) winObj->setActive(false);
  turn = storedTurns();
  // The free turn is granted on opening only: a player who keeps the panel open past the
  // 24 hours gets it at the next opening.
  if (TimeMaster* clock = TimeMaster::instance.get()) {
    if (clock->CheckDate() >= kFreeTurnEvery && turn <= 0) grantTurn();
  } else {
    eng::Engine::get().log.line("FortuneWheelManager on \"" + object().path() +
                                "\": no TimeMaster in the scene, so no free turn; add one to an object that is "
                                "active from the start");
  }
  setTurnButton(turn >= TurnCost);
}

void FortuneWheelManager::update() {
  checkVideoWatched();
  if (prefs().getInt("onceSpinned") == 1) ShowTime();

  if (turn != 0) {
    if (!_isStarted) setTurnButton(true);
    if (spinNow) spinNow->setActive(true);
    if (adToSpin) adToSpin->setActive(false);
  } else {
    if (adToSpin) adToSpin->setActive(AdsManager::Instance().RewardIsAvailable());
    if (spinNow) spinNow->setActive(false);
  }

  if (!_isStarted) return;
  _currentLerpRotationTime += float(eng::Engine::get().time.deltaTime);
  // NOTE: the disc's angle read back lies within one turn and can never equal a final angle
  // eight turns away, so only the time ends a spin.
  if (_currentLerpRotationTime > kSpinSeconds) {
    _isStarted = false;
    _currentLerpRotationTime = kSpinSeconds;
    _startAngle = std::fmod(_finalAngle, 360.f);
    GiveAwardByAngle();
  }
  const float p = _currentLerpRotationTime / kSpinSeconds;
  const float e = std::clamp(p * p * p * (10.f + p * (6.f * p - 15.f)), 0.f, 1.f);
  if (Circle) Circle->transform.setLocalAngleZ(_startAngle + (_finalAngle - _startAngle) * e);
}

void FortuneWheelManager::TurnWheel() {
  if (_isStarted) return;
  if (ad && aCWheel) ad->playOneShot(aCWheel);
  prefs().setInt("onceSpinned", 1);
  if (turn < TurnCost) return;

  setTurnButton(false);
  _currentLerpRotationTime = 0.f;
  for (size_t i = 0; i < _sectorsAngles.size(); ++i) _sectorsAngles[i] = 45.f * float(i + 1);
  const int sector = eng::Engine::get().random.range(0, int(_sectorsAngles.size()));
  _isStarted = true;
  turn -= TurnCost;
  _finalAngle = -(_sectorsAngles[size_t(sector)] + kExtraTurns);
  prefs().setInt("turn", turn);
  // The 24 hours to the next free turn count from this spin.
  ResetClock();
}

void FortuneWheelManager::watchAdToGetSpin() {
  if (adToSpin) adToSpin->setActive(false);
  AdsManager::Instance().ShowSecondaryRewardedAd(kVideoForTurn);
}

void FortuneWheelManager::ResetClock() {
  if (TimeMaster* clock = TimeMaster::instance.get()) clock->SaveDate();
}

void FortuneWheelManager::checkVideoWatched() {
  AdsManager& ads = AdsManager::Instance();
  if (!ads.watchedSpinVideo) return;
  WatchAd();
  ads.watchedSpinVideo = false;
}

void FortuneWheelManager::WatchAd() {
  if (turn <= 0) grantTurn();
}

void FortuneWheelManager::grantTurn() {
  turn += 1;
  prefs().setInt("turn", 1);
  setTurnButton(true);
}

void FortuneWheelManager::ShowTime() {
  TimeMaster* clock = TimeMaster::instance.get();
  if (!clock || !runningTime) return;
  // With the clock set back before the last spin the countdown stands still rather than
  // counting up past 24 hours.
  const TimeSpan elapsed = clock->CheckDate();
  if (elapsed <= TimeSpan::zero()) return;
  runningTime->text = formatTimeSpan(std::chrono::duration_cast<TimeSpan>(kFreeTurnEvery) - elapsed).substr(0, 8);
}

void FortuneWheelManager::GiveAwardByAngle() {
  // Truncation toward zero: the -0 of a spin onto 360 reads as 0.
  switch (int(_startAngle)) {
    case -45:
    case -225: {
      int n = kFirstAwardKnife;
      while (n <= kLastAwardKnife && prefs().getInt("knifeUnlock" + std::to_string(n)) != 0) ++n;
      // With every award knife owned the turn is spent for nothing, and nothing is said.
      if (n > kLastAwardKnife) return;
      prefs().setInt("knifeUnlock" + std::to_string(n), 1);
      prefs().setInt("selectedKnife", n);
      if (storeScript) storeScript->knifeSet();
      startRoutine(WinKnife(" unlocked a knife!", n));
      return;
    }
    case -90:
      prefs().addIntSaturating("coins", 250);
      startRoutine(Win(" got 250 coins!"));
      return;
    case -180:
      prefs().addIntSaturating("coins", 100);
      startRoutine(Win(" got 100 coins!"));
      return;
    case -315:
      prefs().addIntSaturating("coins", 500);
      startRoutine(Win(" got 500 coins!"));
      return;
    case -270:
      prefs().addIntSaturating("diamonds", 3);
      startRoutine(Win(" got 3 diamonds!"));
      return;
    case -135:
    case 0:
      // Set to one, not added: a player who spun with turns to spare keeps a single one.
      turn = 1;
      prefs().setInt("turn", 1);
      setTurnButton(true);
      startRoutine(Win(" got another turn!"));
      return;
    default:
      return;
  }
}

void FortuneWheelManager::showPrize(std::string text) {
  setTurnButton(false);
  if (winObj) winObj->setActive(true);
  if (winText) winText->text = "CONGRATULATIONS! You " + text;
}

eng::Routine FortuneWheelManager::Win(std::string text) {
  showPrize(std::move(text));
  if (winObjImg)
    if (auto* img = winObjImg->get<eng::Image>()) img->color = {1.f, 1.f, 1.f, 0.f};
  co_await eng::seconds(kPrizeSeconds);
  if (winObj) winObj->setActive(false);
  setTurnButton(turn >= TurnCost);
}

eng::Routine FortuneWheelManager::WinKnife(std::string text, int knifeNumber) {
  showPrize(std::move(text));
  if (winObjImg)
    if (auto* img = winObjImg->get<eng::Image>()) {
      img->color = {1.f, 1.f, 1.f, 1.f};
      if (storeScript && knifeNumber < int(storeScript->knife.size()))
        img->sprite = storeScript->knife[size_t(knifeNumber)];
    }
  co_await eng::nextFrame();
  // The knife stays on show until the panel is next opened.
  setTurnButton(turn >= TurnCost);
}

void FortuneWheelManager::setTurnButton(bool interactable) {
  if (TurnButton) TurnButton->interactable = interactable && !_isStarted;
}

}  // namespace game
