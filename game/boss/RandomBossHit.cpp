/*
 * A repeating timer picks a random clip at once and then every second; it only sets the clip and
 * never starts playback.
 */
#include "game/boss/RandomBossHit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace game {

namespace {
constexpr double kEvery = 1;
}

std::span<const eng::Operation> RandomBossHit::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&RandomBossHit::change_dis>("change_dis")};
  return ops;
}

void RandomBossHit::start() { invokeRepeating("change_dis", 0, kEvery); }

void RandomBossHit::change_dis() {
  auto* source = object().get<eng::AudioSource>();
  if (!source || CutSound.empty()) return;
  // Relies on range leaving out its upper bound: three clips give index 0, 1 or 2.
  source->clip = CutSound[size_t(eng::Engine::get().random.range(0, int(CutSound.size())))];
}

}  // namespace game
