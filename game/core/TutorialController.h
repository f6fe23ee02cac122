#pragma once
// The first-play tutorial: instead of spawning, play opens with a prepared row of fruit to cut, a
// hurdle to let pass and a bee to kill, then three tips on the progress bar, the word bar and the
// boss, and hands over to normal play in the same scene.
//
// It waits on only three things from outside: the prepared fruit being cut (its row shrinking to
// five or fewer), the removal zone raising t2 when a tutorial hurdle gets past, and the bee raising
// t3 when it dies. Everything else runs on its own delayed calls, so the pace of the whole
// sequence is a handful of delays. Some step tests in update() ask for their step again every
// frame until that step changes their condition; the surplus calls find the step's guard.
#include <glm/glm.hpp>
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class GameManager;
class goDown;

class TutorialController : public eng::ComponentOf<TutorialController> {
public:
  // --- scene data ---
  eng::Ref<goDown> gd;                          // its stop flag freezes the level while the first tip waits
  eng::Ref<GameManager> gm;                     // takes over at the end
  eng::ObjectRef tt1, tt2, tt3, tt4, tt5, tt6;  // the six tip panels
  eng::ObjectRef fruitParent;                   // the prepared row; each cut fruit leaves it
  eng::ObjectRef hurdle;                        // template of the tutorial hurdle
  glm::vec3 hurdleTransfrom{0.f};               // world position where it is put out
  eng::ObjectRef beeHurdle;                     // the level's one bee
  eng::ObjectRef Levelprogression;              // highlight of the level progress bar
  eng::ObjectRef wordprogression;               // highlight of the word bar; its animator slides it in on "In"
  eng::ObjectRef comingBoss, readyToGO;

  // Step flags. t2 is raised by the removal zone when a tutorial hurdle gets past, t3 by the bee
  // when it dies in tutorial mode; the tutorial raises the others itself.
  bool t1 = false, t2 = false, t3 = false, t4 = false, t5 = false, t6 = false;

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  // Puts out a hurdle with its tip until one has got past; the knife calls it on every hit in
  // tutorial mode, so a hit hurdle is replaced.
  void secondTut();
  void thirdTut();
  void fourthTut();
  void fifthTut();
  void sixthTut();

  std::span<const eng::Operation> operations() const override;

private:
  void stopGoingDown();
  void doneWF();
  void doneWordT();
  void doneWithTutorials();
  void playNow();

  bool once = false, once2 = false;  // steps 5 and 6 start once
};

}  // namespace game
