#include "game/core/goDown.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
// Above this top speed a level starts at half of it; slower levels all start at the same crawl.
constexpr float kHalfStartAbove = 2.5f;
}  // namespace

std::span<const eng::Operation> goDown::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&goDown::IncreaseSpeed>("IncreaseSpeed"),
      eng::op<&goDown::delayCheck>("delayCheck"),
  };
  return ops;
}

void goDown::start() {
  gmSpeed = kStartSpeed;
  SgmSpeed = kStartSpeed;
  invokeRepeating("IncreaseSpeed", 2, 3);
  // By then the controller has read the level and chosen its top speed.
  invoke("delayCheck", 0.1);
}

void goDown::delayCheck() {
  if (!gm) {
    eng::Engine::get().log.line("goDown on '" + object().name() +
                                "': gm is not set; set it to the GameManager so the level gets its top speed");
    return;
  }
  maxSpeed = gm->moveSpeed;
  if (gm->moveSpeed > kHalfStartAbove) gmSpeed = gm->moveSpeed * 0.5f;
  eng::Engine::get().log.line("Stating speed ======== " + shortestDecimal(gmSpeed));
}

void goDown::update() {
  if (!stop) {
    const float dt = float(eng::Engine::get().time.deltaTime);
    transform().translateInWorld(glm::vec3(0.f, -1.f, 0.f) * (gmSpeed * dt));
  }
  // Published while stopped too: the fruit period follows the speed even when the tutorial holds
  // the level still.
  SgmSpeed = gmSpeed;
}

void goDown::IncreaseSpeed() {
  // No clamp: the last tenth may pass the top speed, and 32-bit sums of tenths fall just short
  // of whole tenths, which is what decides whether that last step is taken.
  if (gm && gm->isPlaying && gmSpeed < maxSpeed) gmSpeed += kSpeedStep;
}

}  // namespace game
