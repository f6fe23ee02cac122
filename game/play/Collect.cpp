/*
 * Splits a fruit in two timed phases shared between update() and the Move() routine. Raising done
 * makes update() start Move() once; Move() hides the whole fruit and sets move, during which
 * update() pushes the halves apart by force. After 0.15 s it swaps move for cut, and update()
 * flies the halves to the target and hides them there. The whole fruit drifts down until cut is
 * set.
 */
#include "game/play/Collect.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameManager.h"
#include "game/play/FruitParent.h"
#include "game/play/HalfFlight.h"

namespace game {

namespace {

constexpr float kTurnDegreesPerSecond = 180.f;
constexpr float kSpinDegreesPerFrame = 10.f;
constexpr double kPushSeconds = 0.15;
constexpr double kColliderSeconds = 0.75;

eng::Object* tagged(const char* tag) { return eng::Engine::get().world.findWithTag(tag); }

}  // namespace

using half_flight::arrived;
using half_flight::moveTowards;

std::span<const eng::Operation> Collect::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&Collect::Move>("Move"),
      eng::op<&Collect::checkSpeed>("checkSpeed"),
      eng::op<&Collect::Reset>("Reset"),
  };
  return ops;
}

void Collect::start() {
  target = tagged("Target");
  fruitBound = tagged("FruitBound");
  // Despite its name this is a lower limit on the halves' x; without a bound object the lowest
  // float keeps the clamp in update() from acting.
  fruitMax = fruitBound ? fruitBound->transform.position().x : std::numeric_limits<float>::lowest();
  holder_ = object().getInParent<FruitParent>();
  if (holder_ && apple)
    if (auto* sr = apple->get<eng::SpriteRenderer>()) sr->sprite = holder_->passImage;
  if (eng::Object* g = tagged("GameManager")) gm = g->get<GameManager>();
  // A done raised before this point is lost, and any speed set earlier is replaced below.
  done = false;
  speed = 10.f;
  // The controller has chosen the level's speed by then.
  invoke("checkSpeed", 0.1);
}

void Collect::checkSpeed() {
  // Until this runs, or with no manager, gmSpeed keeps its initial 0 and the fruit turns without
  // falling.
  if (gm) gmSpeed = gm->moveSpeed;
}

void Collect::drift(float dt) {
  if (cut || !apple) return;
  apple->transform.translateInWorld(glm::vec3(0.f, -1.f, 0.f) * (dt * gmSpeed));
  apple->transform.rotateZ(kTurnDegreesPerSecond * dt);
}

void Collect::update() {
  eng::Engine& e = eng::Engine::get();
  const float dt = float(e.time.deltaTime);
  // Copied again each frame, so a kind the holder picks after start() still shows.
  if (holder_ && apple)
    if (auto* sr = apple->get<eng::SpriteRenderer>()) sr->sprite = holder_->passImage;
  drift(dt);

  // Both halves are switched on before the arrival test below, which therefore has to hide an
  // arrived half again every frame.
  if (appleL) appleL->setActive(true);
  if (appleR) appleR->setActive(true);

  if (done && !done1) {
    done1 = true;
    startRoutine("Move");
  }

  if (move) {
    if (appleL)
      if (auto* rb = appleL->get<eng::Rigidbody2D>()) {
        // The range is negative, so the left half goes left and up and the right half, with its
        // negative factor, right and down. At dt 0.02 and r -0.4 the forces are (-0.0028, 0.007)
        // and (0.0016, -0.004).
        const float r = e.random.range(-0.5f, -0.25f);
        rb->addForce({r * dt * 0.35f, dt * 0.35f});
      }
    if (appleR)
      if (auto* rb = appleR->get<eng::Rigidbody2D>()) {
        const float r = e.random.range(-0.5f, -0.25f);
        rb->addForce({r * dt * -0.2f, dt * -0.2f});
      }
  }

  if (cut && target) {
    const glm::vec2 goal(target->transform.position());
    for (eng::Object* half : {appleL.get(), appleR.get()}) {
      if (!half) continue;
      const glm::vec2 p = moveTowards(glm::vec2(half->transform.position()), goal, speed * dt);
      half->transform.setPosition({p, 0.f});
      half->transform.rotateZ(half == appleL.get() ? kSpinDegreesPerFrame : -kSpinDegreesPerFrame);
    }
  }

  if (target) {
    const glm::vec3 goal = target->transform.position();
    if (appleL && arrived(appleL->transform.position(), goal)) appleL->setActive(false);
    if (appleR && arrived(appleR->transform.position(), goal)) appleR->setActive(false);
  }

  // Runs last so that it overrides both the push and the flight.
  for (eng::Object* half : {appleL.get(), appleR.get()}) {
    if (!half) continue;
    const glm::vec3 p = half->transform.position();
    if (p.x < fruitMax) half->transform.setPosition({fruitMax, p.y, 0.f});
  }
}

eng::Routine Collect::Move() {
  move = true;
  if (apple) {
    if (auto* sr = apple->get<eng::SpriteRenderer>()) sr->setEnabled(false);
    if (auto* letter = apple->get<eng::TextMesh>()) letter->setEnabled(false);
  }
  for (eng::Object* half : {appleL.get(), appleR.get()})
    if (half)
      if (auto* box = half->get<eng::BoxCollider2D>()) box->setEnabled(true);
  if (holder_) {
    if (animL) animL->setTrigger(holder_->passString);
    if (animR) animR->setTrigger(holder_->passString);
  }
  co_await eng::seconds(kPushSeconds);

  move = false;
  cut = true;
  co_await eng::seconds(kColliderSeconds);

  // The fruit's own collider goes only now, 0.9 s after the start (0.15 + 0.75), though its
  // picture went at once.
  if (apple)
    if (auto* own = apple->get<eng::Collider2D>()) own->setEnabled(false);
}

void Collect::Reset() { eng::Engine::get().scenes.load(0); }

}  // namespace game
