/*
 * Runs one customer's visit as a state machine on two flags. Enabling the component resets face
 * and animation, shows one child and moves this object to the entry point; update() then walks it
 * to the waiting point, where it idles until moveOutwards is raised from outside, as this class
 * only clears that flag. Reaching the exit restarts the component and with it the same setup.
 */
#include "game/play/CharacterManager.h"
#include "game/core/Visibility.h"

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Object.h"
#include "game/core/GameManager.h"
#include "game/play/JugFill.h"

namespace game {


std::span<const eng::Operation> CharacterManager::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&CharacterManager::normalFace>("normalFace"),
      eng::op<&CharacterManager::happyFace>("happyFace"),
      eng::op<&CharacterManager::angryFace>("angryFace"),
      eng::op<&CharacterManager::playWalkingAnimation>("playWalkingAnimation"),
      eng::op<&CharacterManager::playIdleAnimation>("playIdleAnimation"),
      eng::op<&CharacterManager::playWaveAnimation>("playWaveAnimation"),
      eng::op<&CharacterManager::disableCharacter>("disableCharacter"),
      eng::op<&CharacterManager::angryForSomeTime>("angryForSomeTime"),
  };
  return ops;
}

// ---------------------------------------------------------------------------------------------
// A new customer

void CharacterManager::onEnable() {
  moveInwards = true;
  moveOutwards = false;
  normalFace();
  playWalkingAnimation();

  const eng::Object::ChildList customers = object().children();
  for (eng::Object* c : customers) c->setActive(false);
  if (!customers.empty()) {
    const int pick = eng::Engine::get().random.range(0, int(customers.size()));
    customers[size_t(pick)]->setActive(true);
  }

  // Must come before the jump to startPoint1, which would otherwise use the point's old place.
  placePoints();
  if (startPoint1) transform().setPosition(startPoint1->transform.position());
  if (jf) jf->randomGlassNo();
  for (const eng::ObjectRef& g : Glass) show(g, true);
}

// The walk runs from just off one edge of the screen to just off the other, whatever its shape.
void CharacterManager::placePoints() {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  auto place = [cam](const eng::ObjectRef& point, float x) {
    if (!point) return;
    // Viewport x runs from 0 at the left edge to 1 at the right, so the walk in covers 0.25 of the
    // width (1.1 to 0.85) and the walk out 1.95 (0.85 to -1.1).
    glm::vec3 p = cam->viewportToWorld({x, kWalkY, 0.f});
    // walkTowards() measures in three dimensions, so a depth taken from the camera would count as
    // walking distance.
    p.z = 0.f;
    point->transform.setPosition(p);
  };
  place(startPoint1, kEntryX);
  place(startPoint2, kExitX);
  place(endPoint, kWaitX);
}

// ---------------------------------------------------------------------------------------------
// Walking

bool CharacterManager::walkTowards(const eng::ObjectRef& goal) {
  // A missing goal counts as reached, so the visit moves on instead of stalling.
  if (!goal) return true;
  const glm::vec3 from = transform().position();
  const glm::vec3 to = goal->transform.position();
  distance = glm::distance(from, to);
  if (distance <= kArrivedDistance) return true;
  const float step = speed * float(eng::Engine::get().time.deltaTime);
  // The distance is above 0.2 here, so it cannot divide by zero. With 3 units left, a step of 0.5
  // covers a sixth of the way. A step that lands on the goal still returns false; the next call
  // reports the arrival.
  transform().setPosition(step >= distance ? to : from + (to - from) / distance * step);
  return false;
}

void CharacterManager::update() {
  if (moveInwards) {
    if (walkTowards(endPoint)) {
      moveInwards = false;
      playIdleAnimation();
    }
  } else if (moveOutwards) {
    if (walkTowards(startPoint2)) {
      // Cleared before the restart, because onEnable() raises moveInwards again and a later clear
      // could undo it.
      moveInwards = false;
      moveOutwards = false;
      disableCharacter();
    }
  }
}

// Restarting the component is what brings the next customer in (see onEnable). A level that has
// both completed and failed keeps its last customer where it is.
void CharacterManager::disableCharacter() {
  if (gm && gm->gameCompleted && gm->gameFailed) return;
  setEnabled(false);
  setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Moods and animations

void CharacterManager::showFaces(Mood mood) {
  // NormalFaces sets how far the loop runs: surplus entries in the other two lists are not
  // touched.
  for (size_t k = 0; k < NormalFaces.size(); ++k) {
    show(NormalFaces[k], mood == Mood::Normal);
    if (k < HappyFaces.size()) show(HappyFaces[k], mood == Mood::Happy);
    if (k < AngryFaces.size()) show(AngryFaces[k], mood == Mood::Angry);
  }
}

void CharacterManager::normalFace() { showFaces(Mood::Normal); }
void CharacterManager::happyFace() { showFaces(Mood::Happy); }
void CharacterManager::angryFace() { showFaces(Mood::Angry); }

void CharacterManager::playWalkingAnimation() {
  for (auto& a : Animators)
    if (a) {
      a->setBool("walk", true);
      a->setBool("idle1", false);
    }
}

void CharacterManager::playIdleAnimation() {
  for (auto& a : Animators)
    if (a) {
      a->setBool("idle1", true);
      a->setBool("walk", false);
    }
}

void CharacterManager::playWaveAnimation() {
  for (auto& a : Animators)
    if (a) {
      a->setBool("wave", true);
      a->setBool("idle1", false);
    }
}

void CharacterManager::angryForSomeTime() {
  angryFace();
  // Whatever face is showing when the time is up, it turns normal.
  invoke("normalFace", kAngrySeconds);
}

}  // namespace game
