#pragma once
// The fortune wheel. A turn spins the eight-sector disc for four seconds of game time, easing out
// onto one of the sector angles 45, 90, ..., 360 (eight whole turns beyond it, clockwise); the
// sector under the pointer then awards coins, diamonds, a knife through the store, or another
// turn. A free turn comes back when the panel opens 24 hours or more after the last spin, as the
// time keeper (TimeMaster) measures on the wall clock; a finished rewarded video (reward-type
// code 1) gives a turn when none is left.
//
// The award is read from where the spin ended: the remainder of the final angle by 360, with the
// dividend's sign, so a spin onto 360 ends at -0 and reads as 0. The next spin starts from that
// remainder, which shows the same position, so the disc never jumps.
//
// The spin button cannot be pressed while the disc turns: a second press mid-spin would spend a
// turn and throw away the award of the spin under way.
#include <array>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace eng {
class AudioSource;
class Button;
class Label;
}  // namespace eng

namespace game {

class Store;

class FortuneWheelManager : public eng::ComponentOf<FortuneWheelManager> {
public:
  // --- scene data ---
  eng::Ref<eng::Button> TurnButton;  // the spin button
  eng::ObjectRef Circle;             // the disc, turned about its z axis
  int TurnCost = 1;                  // turns one spin costs
  eng::ObjectRef winObj;             // the prize panel
  eng::Ref<eng::Label> winText;      // the prize message
  eng::ObjectRef winObjImg;          // the prize picture (an image)
  eng::Ref<eng::Label> runningTime;  // the countdown to the next free turn
  eng::ObjectRef adToSpin;           // watch a video for a turn
  eng::ObjectRef spinNow;            // the prompt while turns remain
  eng::Ref<Store> storeScript;       // knife sprites, and knifeSet after a knife award
  eng::ClipHandle aCWheel;           // the spin sound

  // --- lifecycle ---
  void awake() override;
  void onEnable() override;
  void update() override;

  // --- operations ---
  void TurnWheel();
  void watchAdToGetSpin();
  void ResetClock();

  // For tests and diagnostics.
  int turns() const { return turn; }
  bool spinning() const { return _isStarted; }

  std::span<const eng::Operation> operations() const override;

private:
  void GiveAwardByAngle();
  void WatchAd();
  void checkVideoWatched();
  void ShowTime();
  eng::Routine Win(std::string text);
  eng::Routine WinKnife(std::string text, int knifeNumber);
  void grantTurn();
  void showPrize(std::string text);
  void setTurnButton(bool interactable);

  bool _isStarted = false;
  std::array<float, 8> _sectorsAngles{};
  float _finalAngle = 0.f;  // degrees
  float _startAngle = 0.f;  // degrees
  float _currentLerpRotationTime = 0.f;
  int turn = 0;
  eng::Ref<eng::AudioSource> ad;
};

}  // namespace game
