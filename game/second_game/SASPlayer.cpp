/*
 * Moves the knife each frame by drag times speed times frame time, then holds it inside moveArea.
 * speed_1() takes a new speed from the settings slider, and the next update() uses it.
 */
#include "game/second_game/SASPlayer.h"

#include "engine/core/Engine.h"
#include "engine/input/DragAxes.h"
#include "engine/scene/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/Format.h"
#include "game/play/PlayerCollision.h"

namespace game {

std::span<const eng::Operation> SASPlayer::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&SASPlayer::speed_1>("speed_1")};
  return ops;
}

void SASPlayer::start() { thisTransform = object(); }

void SASPlayer::update() {
  eng::Transform& t = object().transform;
  if (const auto* knife = object().get<PlayerCollision>(); knife && knife->isDead) {
    t.setPosition({0.f, 0.f, 0.f});
    return;
  }
  // A drag that began on a button belongs to the button, not to the knife.
  const eng::DragAxes axes{dragSensitivity};
  // Only the direction is zeroed; the bounds below still apply, so a lowered ceiling pulls down
  // even a resting knife.
  if (eng::Engine::get().ui.pressStartedOnUI(0)) gamepadDirection = {0.f, 0.f};
  else gamepadDirection = {axes.axis("Mouse X"), axes.axis("Mouse Y")};
  const float dt = float(eng::Engine::get().time.deltaTime);
  glm::vec3 p = t.position();
  p.x += gamepadDirection.x * speed * dt;
  p.y += gamepadDirection.y * speed * dt;
  // Each axis is held separately, so a knife pressed against the right edge can still slide up or
  // down.
  if (p.x > moveArea.width) p.x = moveArea.width;
  if (p.x < moveArea.x) p.x = moveArea.x;
  if (p.y > moveArea.height) p.y = moveArea.height;
  if (p.y < moveArea.y) p.y = moveArea.y;
  t.setPosition(p);
}

void SASPlayer::speed_1() {
  if (!MoveSpeed) return;
  // A slider value of 0.3 gives 3, the default speed.
  speed = MoveSpeed->value() * 10.f;
  if (speedText) speedText->text = shortestDecimal(speed);
}

}  // namespace game
