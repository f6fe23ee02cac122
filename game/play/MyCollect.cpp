#include "game/play/MyCollect.h"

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
// The halves' spin on the way to the jug is per frame, not per second: it is faster on a faster
// screen, as it always was.
constexpr float kSpinDegreesPerFrame = 10.f;
constexpr double kPushSeconds = 0.15;
constexpr double kColliderSeconds = 0.75;  // after the push, the whole fruit's collider goes

eng::Object* child(const eng::Object& o, size_t i) { return i < o.children().size() ? o.children()[i] : nullptr; }

eng::Object* tagged(const char* tag) { return eng::Engine::get().world.findWithTag(tag); }

}  // namespace

using half_flight::arrived;
using half_flight::moveTowards;

std::span<const eng::Operation> MyCollect::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&MyCollect::Move>("Move"),
      eng::op<&MyCollect::checkSpeed>("checkSpeed"),
  };
  return ops;
}

void MyCollect::start() {
  target = tagged("Target");
  fruitBound = tagged("FruitBound");
  // Without a bound nothing holds the halves back on the left.
  fruitMax = fruitBound ? fruitBound->transform.position().x : std::numeric_limits<float>::lowest();
  if (!target)
    eng::Engine::get().log.line("MyCollect on '" + object().name() +
                                "': no object tagged \"Target\"; cut halves have nowhere to fly");
  holder_ = object().getInParent<FruitParent>();
  if (eng::Object* g = tagged("GameManager")) gm = g->get<GameManager>();
  apple = object();
  appleL = child(object(), 0);
  appleR = child(object(), 1);
  if (appleL) animL = appleL->get<eng::Animator>();
  if (appleR) animR = appleR->get<eng::Animator>();
  showPicture();
}

// The whole fruit shows the holder's kind, and so do its halves: the art of each half is named
// after the whole fruit's picture.
void MyCollect::showPicture() {
  if (!holder_) return;
  const std::string& picture = holder_->passImage;
  if (auto* sr = object().get<eng::SpriteRenderer>()) sr->sprite = picture;
  if (appleL)
    if (auto* sr = appleL->get<eng::SpriteRenderer>()) sr->sprite = picture + "_half_l";
  if (appleR)
    if (auto* sr = appleR->get<eng::SpriteRenderer>()) sr->sprite = picture + "_half_r";
}

void MyCollect::knifeCut() {
  setEnabled(true);
  StartupdateNow = true;
  done = true;
}

void MyCollect::checkSpeed() {
  if (gm) gmSpeed = gm->moveSpeed;
}

void MyCollect::drift(float dt) {
  if (cut) return;
  transform().translateInWorld(glm::vec3(0.f, -1.f, 0.f) * (dt * gmSpeed));
  transform().rotateZ(kTurnDegreesPerSecond * dt);
}

void MyCollect::update() {
  eng::Engine& e = eng::Engine::get();
  const float dt = float(e.time.deltaTime);
  drift(dt);
  if (!StartupdateNow) return;

  // From the knife's touch until the cut the fruit turns twice as fast.
  if (appleL) appleL->setActive(true);
  if (appleR) appleR->setActive(true);
  if (holder_)
    if (auto* sr = object().get<eng::SpriteRenderer>()) sr->sprite = holder_->passImage;
  drift(dt);

  if (done && !done1) {
    done1 = true;
    startRoutine("Move");
  }

  if (move) {
    if (appleL)
      if (auto* rb = appleL->get<eng::Rigidbody2D>()) {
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
      const glm::vec2 p = moveTowards(glm::vec2(half->transform.position()), goal, kFlightSpeed * dt);
      half->transform.setPosition({p, 0.f});
      half->transform.rotateZ(half == appleL.get() ? kSpinDegreesPerFrame : -kSpinDegreesPerFrame);
    }
  }

  if (target) {
    const glm::vec3 goal = target->transform.position();
    // The left half's arrival ends the fruit, whether or not the right one has made it.
    if (appleL && arrived(appleL->transform.position(), goal)) {
      appleL->setActive(false);
      if (apple) e.world.destroy(*apple);
    }
    if (appleR && arrived(appleR->transform.position(), goal)) appleR->setActive(false);
  }

  for (eng::Object* half : {appleL.get(), appleR.get()}) {
    if (!half) continue;
    const glm::vec3 p = half->transform.position();
    if (p.x < fruitMax) half->transform.setPosition({fruitMax, p.y, 0.f});
  }
}

eng::Routine MyCollect::Move() {
  move = true;
  // The whole picture goes, its letter with it; the halves take over.
  if (auto* sr = object().get<eng::SpriteRenderer>()) sr->setEnabled(false);
  if (auto* letter = object().get<eng::TextMesh>()) letter->setEnabled(false);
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

  // Until now further touches of the knife only raised flags already raised.
  if (auto* own = object().get<eng::Collider2D>()) own->setEnabled(false);
}

}  // namespace game
