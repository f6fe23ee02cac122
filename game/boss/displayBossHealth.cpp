#include "game/boss/displayBossHealth.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/boss/Boss.h"

namespace game {

namespace {
game::Boss* bossOf(const eng::ObjectRef& o) { return o ? o->get<game::Boss>() : nullptr; }
}  // namespace

void displayBossHealth::start() {
  Boss = eng::Engine::get().world.findWithTag("BossParent");
  if (auto* b = bossOf(Boss)) maxHealthValue = float(b->health);
}

void displayBossHealth::update() {
  auto* b = bossOf(Boss);
  // No boss, or a boss whose health was 0 when it came: nothing to show a share of.
  if (!b || maxHealthValue == 0.f) return;
  currentHealthValue = float(b->health);
  if (innerImage) innerImage->setFillAmount(currentHealthValue / maxHealthValue);
}

}  // namespace game
