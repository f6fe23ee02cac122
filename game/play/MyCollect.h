#pragma once
// The cut: the fruit object hides its whole picture and shows its two halves, which play their
// cut animation, are pushed apart for a moment, then fly to the jug's target spinning on the way.
// The left half's arrival ends the fruit object, which is what lets its holder report the letter.
//
// The knife starts it through CutTarget. Until then the fruit turns slowly about itself; it does
// not drift down by itself (its drift speed stays 0 unless checkSpeed() is called), so it moves
// with the level it rides on.
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/play/CutTarget.h"

namespace eng {
class Animator;
}

namespace game {

class GameManager;
class FruitParent;

class MyCollect : public eng::ComponentOf<MyCollect>, public CutTarget {
public:
  static constexpr float kFlightSpeed = 10.f;  // world units per second, towards the target

  // --- taken on creation ---
  eng::Ref<eng::Animator> animL, animR;  // the halves' animators
  eng::ObjectRef target;                 // tagged "Target": where the halves fly (the jug)
  eng::ObjectRef fruitBound;             // tagged "FruitBound": its x is the leftmost a half may take
  eng::ObjectRef apple;                  // the fruit object itself
  eng::ObjectRef appleL, appleR;         // the left and right half
  float fruitMax = 0.f;                  // x of fruitBound
  eng::Ref<GameManager> gm;

  // --- run-time state ---
  bool cut = false;    // the halves are flying to the target
  bool move = false;   // the halves are being pushed apart
  bool done = false;   // set by the knife: start the cut
  bool done1 = false;  // the cut has started
  float gmSpeed = 0.f;  // drift speed; 0 until checkSpeed()
  bool StartupdateNow = false;  // set by the knife: run the cut's per-frame work

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void checkSpeed();
  eng::Routine Move();
  void knifeCut() override;

  std::span<const eng::Operation> operations() const override;

private:
  void drift(float dt);
  void showPicture();

  eng::Ref<FruitParent> holder_;
};

}  // namespace game
