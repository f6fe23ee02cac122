#include "game/core/TutorialController.h"
#include "game/core/Visibility.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/goDown.h"

namespace game {

namespace {
constexpr double kFreezeAfter = 3.5;  // the row stops within reach unless it is cut sooner
constexpr double kHurdleLife = 10;
constexpr double kStepPause = 2;  // between the hands-on steps, and before the first tip after them
constexpr double kTipPause = 1;   // between the explanatory tips
constexpr double kTipRead = 2;    // how long the progress and the word tips stand
constexpr double kBossTipRead = 3;
constexpr double kReadyRead = 2;
// Step 1 is done once the prepared row is down to this many fruit.
constexpr size_t kRowLeftWhenDone = 5;

bool shown(const eng::ObjectRef& o) { return o && o->activeSelf(); }
}  // namespace

std::span<const eng::Operation> TutorialController::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&TutorialController::secondTut>("secondTut"),
      eng::op<&TutorialController::thirdTut>("thirdTut"),
      eng::op<&TutorialController::fourthTut>("fourthTut"),
      eng::op<&TutorialController::fifthTut>("fifthTut"),
      eng::op<&TutorialController::sixthTut>("sixthTut"),
      eng::op<&TutorialController::stopGoingDown>("stopGoingDown"),
      eng::op<&TutorialController::doneWF>("doneWF"),
      eng::op<&TutorialController::doneWordT>("doneWordT"),
      eng::op<&TutorialController::doneWithTutorials>("doneWithTutorials"),
      eng::op<&TutorialController::playNow>("playNow"),
  };
  return ops;
}

// The tutorial object is first shown when play begins in tutorial mode.
void TutorialController::start() {
  show(tt1, true);
  invoke("stopGoingDown", kFreezeAfter);
}

void TutorialController::update() {
  // 1. The prepared row has been cut down (or the player beat the freeze to it).
  if (!t1 && !t2 && !t3 && !t4 && !t5 && fruitParent && fruitParent->children().size() <= kRowLeftWhenDone) {
    cancelInvoke("stopGoingDown");
    if (gd) gd->stop = false;
    t1 = true;
    show(tt1, false);
    invoke("secondTut", kStepPause);
  }
  if (!t1) return;

  // 2 to 4 ask again every frame until the step they start changes their condition; the surplus
  // calls find that step's guard. Each test sees the flags the ones before it left this frame.
  // 2. A hurdle got past.
  if (t2 && !t3 && !t4 && !t5 && !t6 && !shown(beeHurdle)) {
    show(tt2, false);
    invoke("thirdTut", kStepPause);
  }
  // 3. The bee is dead.
  if (t2 && t3 && !t4 && !t5 && !t6 && !shown(tt4)) {
    show(tt3, false);
    invoke("fourthTut", kStepPause);
  }
  // 4. The progress tip went away before its time was up: it comes back.
  if (t2 && t3 && t4 && !t5 && !t6 && !shown(tt4)) {
    show(tt4, false);
    invoke("fourthTut", kTipPause);
  }
  // 5. The progress tip has stood long enough.
  if (t2 && t3 && t4 && t5 && !t6 && !once) {
    once = true;
    show(tt4, false);
    invoke("fifthTut", kTipPause);
  }
  // 6. The word tip has stood long enough.
  if (t2 && t3 && t4 && t5 && t6 && !once2) {
    once2 = true;
    show(tt5, false);
    invoke("sixthTut", kTipPause);
  }
}

// ---------------------------------------------------------------------------------------------
// Steps

void TutorialController::stopGoingDown() {
  if (gd) gd->stop = true;
}

void TutorialController::secondTut() {
  if (t2) return;
  if (!hurdle) {
    eng::Engine::get().log.line(object().path() +
                                ": TutorialController.secondTut has no hurdle template; set `hurdle` in the scene");
    return;
  }
  eng::World& w = eng::Engine::get().world;
  eng::Object& copy = w.instantiate(*hurdle, hurdleTransfrom, glm::quat(1.f, 0.f, 0.f, 0.f));
  // Under the tutorial's own parent it scrolls with the level.
  copy.setParent(object().parent(), true);
  // One that never reaches the removal zone must not linger; the knife's hit or a pass brings
  // the next step either way.
  w.destroy(copy, kHurdleLife);
  show(tt2, true);
}

void TutorialController::thirdTut() {
  show(beeHurdle, true);
  show(tt3, true);
}

void TutorialController::fourthTut() {
  if (shown(tt4)) return;
  show(beeHurdle, false);
  show(Levelprogression, true);
  show(tt4, true);
  t4 = true;
  invoke("doneWF", kTipRead);
}

void TutorialController::doneWF() { t5 = true; }

void TutorialController::fifthTut() {
  if (!shown(tt5)) {
    show(Levelprogression, false);
    if (wordprogression)
      if (auto* anim = wordprogression->get<eng::Animator>()) anim->setBool("In", true);
    show(tt5, true);
    t5 = true;
  }
  invoke("doneWordT", kTipRead);
}

void TutorialController::doneWordT() { t6 = true; }

void TutorialController::sixthTut() {
  if (!shown(tt6)) {
    show(comingBoss, true);
    show(wordprogression, false);
    show(tt6, true);
    t6 = true;
  }
  invoke("doneWithTutorials", kBossTipRead);
}

void TutorialController::doneWithTutorials() {
  show(tt6, false);
  show(readyToGO, true);
  invoke("playNow", kReadyRead);
}

void TutorialController::playNow() {
  show(readyToGO, false);
  GameManager::tutorialMode = false;
  if (gm) {
    // Normal play starts through the usual countdown, this time with spawning.
    gm->tapToPlay();
    gm->removeTutorials();
  }
}

}  // namespace game
