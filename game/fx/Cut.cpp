#include "game/fx/Cut.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Camera.h"

namespace game {

namespace {
// Shorter than this, a vector has no direction worth following: the blade is on the pointer.
constexpr float kNoDirection = 1e-5f;
}  // namespace

void Cut::awake() {
  rb = object().get<eng::Rigidbody2D>();
  if (!rb) eng::Engine::get().log.line(object().path() + ": Cut needs a Rigidbody2D on its own object");
}

void Cut::update() {
  if (!rb) return;
  eng::Engine& e = eng::Engine::get();
  eng::Camera* cam = eng::Camera::main();
  if (!e.input.mouseButton(0) || !cam) {
    rb->setVelocity({0.f, 0.f});
    return;
  }
  mousePosition = cam->screenToWorld(glm::vec3(e.input.mousePosition(), 0.f));
  const glm::vec2 to = glm::vec2(mousePosition) - glm::vec2(transform().position());
  const float length = glm::length(to);
  direction = length > kNoDirection ? to / length : glm::vec2(0.f);
  rb->setVelocity(direction * moveSpeed);
}

}  // namespace game
