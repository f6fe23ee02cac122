#pragma once
// The older cut-halves component, kept beside MyCollect with the same steps and a few
// differences: its references are scene data, it drifts down at the level's top speed once
// checkSpeed() has run, its per-frame work has no gate, its halves fly at `speed`, and the left
// half's arrival only hides that half. Nothing starts its cut: the knife cuts through CutTarget,
// which only MyCollect offers.
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace eng {
class Animator;
}

namespace game {

class GameManager;
class FruitParent;

class Collect : public eng::ComponentOf<Collect> {
public:
  // --- scene data ---
  eng::Ref<eng::Animator> animL, animR;
  eng::ObjectRef apple, appleL, appleR;

  // --- taken on creation ---
  eng::ObjectRef target;      // tagged "Target"
  eng::ObjectRef fruitBound;  // tagged "FruitBound"
  float fruitMax = 0.f;
  eng::Ref<GameManager> gm;

  // --- run-time state ---
  bool cut = false;
  bool move = false;
  bool done = false;
  bool done1 = false;
  float gmSpeed = 0.f;
  float speed = 10.f;  // the halves' flight speed, world units per second

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void checkSpeed();
  eng::Routine Move();
  void Reset();  // back to the main game's scene

  std::span<const eng::Operation> operations() const override;

private:
  void drift(float dt);

  eng::Ref<FruitParent> holder_;
};

}  // namespace game
