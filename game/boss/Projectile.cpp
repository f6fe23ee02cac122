/*
 * Moves a bullet by hand each frame through a leap and then a fall. start() sets three clocks
 * going: the removal, the ShootUp routine that holds `up` true during the leap, and the delayed EC
 * that enables the box collider. update() reads `up` and the two bounds to choose the motion, and
 * a trigger contact with the player ends the bullet early.
 */
#include "game/boss/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "game/play/PlayerCollision.h"

namespace game {

namespace {
constexpr double kLifetime = 5;
constexpr double kLeap = 0.5;
constexpr double kArmAfter = 1;
constexpr float kLeapSpeed = 2.f;     // units per second, up and sideways alike
constexpr float kBladeTurn = 360.f;  // degrees per second
constexpr size_t kBladeChild = 2;
}  // namespace

std::span<const eng::Operation> Projectile::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&Projectile::EC>("EC"),
      eng::op<&Projectile::ShootUp>("ShootUp"),
  };
  return ops;
}

void Projectile::start() {
  eng::Engine& e = eng::Engine::get();
  left = e.world.findWithTag("BoundLeft");
  right = e.world.findWithTag("BoundRight");
  const auto& kids = object().children();
  // With fewer than three children there is no blade, and update() skips the turn.
  if (kids.size() > kBladeChild) blade = kids[kBladeChild];
  e.world.destroy(object(), kLifetime);
  startRoutine("ShootUp");
  dir = e.random.range(0, 2) == 0 ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(-1.f, 0.f, 0.f);
  invoke("EC", kArmAfter);
}

void Projectile::update() {
  const float dt = float(eng::Engine::get().time.deltaTime);
  const glm::vec3 p = transform().position();
  // Without both bounds there is nowhere the leap may go: the bullet falls at once.
  const bool between = left && right && p.x > left->transform.position().x && p.x < right->transform.position().x;
  if (up && between) {
    // Half a second at full speed on both axes gives about one unit up and one sideways. Crossing
    // a bound ends the leap for good, since the fall has no sideways step to bring the bullet
    // back.
    transform().setPosition(p + glm::vec3(0.f, kLeapSpeed, 0.f) * dt + dir * kLeapSpeed * dt);
  } else {
    transform().setPosition(p + glm::vec3(0.f, -downForce, 0.f) * dt);
  }
  if (blade) blade->transform.rotateZ(kBladeTurn * dt);
}

void Projectile::onTriggerEnter(eng::Collider2D& other) {
  if (!other.object().compareTag("Player")) return;
  eng::Engine& e = eng::Engine::get();
  e.platform.vibrate();
  if (auto* knife = other.object().get<PlayerCollision>()) knife->playerHitBossBullet();
  // The bullet goes even when the tagged object carries no PlayerCollision.
  e.world.destroy(object());
}

void Projectile::EC() {
  if (auto* box = object().get<eng::BoxCollider2D>()) box->setEnabled(true);
}

eng::Routine Projectile::ShootUp() {
  up = true;
  co_await eng::seconds(kLeap);
  up = false;
}

}  // namespace game
