#pragma once
// The customer queue beside the jug. One customer at a time: enabling the manager picks one of its
// children at random, puts it just off the right edge of the screen and walks it in to its
// waiting point; served, it walks out past the left edge, and the manager restarts itself with the
// next customer.
//
// Every customer's animator and faces are driven together, so the one that happens to be shown is
// always in step. "wave" is only ever set, never cleared: later customers inherit it, and their
// animators keep their parameters while they are hidden so that they do.
#include <span>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/play/CustomerMood.h"

namespace eng {
class Animator;
}

namespace game {

class GameManager;
class JugFill;

class CharacterManager : public eng::ComponentOf<CharacterManager>, public CustomerMood {
public:
  // A customer this close to its goal has arrived.
  static constexpr float kArrivedDistance = 0.2f;
  static constexpr double kAngrySeconds = 2;
  // Where the points go, in the main camera's viewport.
  static constexpr float kWalkY = 0.14f;
  static constexpr float kEntryX = 1.1f;
  static constexpr float kExitX = -1.1f;
  static constexpr float kWaitX = 0.85f;

  // --- scene data ---
  eng::ObjectRef startPoint1;                                       // entry, right of the screen
  eng::ObjectRef startPoint2;                                       // exit, left of the screen
  eng::ObjectRef endPoint;                                          // where a customer waits
  float speed = 1.f;                                                // walking speed, world units per second
  std::vector<eng::Ref<eng::Animator>> Animators;                   // bools "walk", "idle1", "wave"
  std::vector<eng::ObjectRef> NormalFaces, HappyFaces, AngryFaces;  // one of each per customer
  eng::Ref<GameManager> gm;
  eng::Ref<JugFill> jf;
  std::vector<eng::ObjectRef> Glass;  // shown while a customer waits

  // --- run-time state ---
  float distance = 0.f;  // to the current walking goal
  bool moveInwards = false;
  bool moveOutwards = false;

  // --- lifecycle ---
  void onEnable() override;
  void update() override;

  // --- operations ---
  void normalFace();
  void happyFace();
  void angryFace();
  void playWalkingAnimation();
  void playIdleAnimation();
  void playWaveAnimation();
  void disableCharacter();
  void angryForSomeTime() override;

  std::span<const eng::Operation> operations() const override;

private:
  enum class Mood { Normal, Happy, Angry };
  void showFaces(Mood mood);
  void placePoints();
  // One walking step towards `goal`; true once the customer has arrived there.
  bool walkTowards(const eng::ObjectRef& goal);
};

}  // namespace game
