// The busy level: the real main scene at level 13, ten minutes of game time headless, spawning
// the whole time and the knife cutting what reaches it. It measures what a phone would pay for a
// long, crowded level of the actual game: every component, the physics, the jug and customers.
//
// To keep the level busy for the whole run the benchmark does three things a player cannot, and
// says so in its output: the jug target is out of reach (the level never completes), the knife's
// health is topped up every frame (hurdles never end it), and the knife is placed under the
// lowest fruit each frame (as a perfect player would steer it).
//
//   busy_level [FRAMES]   FRAMES: 36000 (10 minutes at 60 frames a second)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "game/core/GameManager.h"
#include "game/play/PlayerCollision.h"
#include "scenes/Scenes.h"

namespace {

long peakRssKb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

// The lowest fruit still above the knife's reach: where a good player would be heading.
eng::Object* nextFruit(eng::World& world, const glm::vec3& knife) {
  eng::Object* best = nullptr;
  for (eng::Object* f : world.findAllWithTag("Fruit")) {
    const glm::vec3 p = f->transform.position();
    if (p.y < knife.y - 1.f) continue;
    if (!best || p.y < best->transform.position().y) best = f;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 36000;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: busy_level [FRAMES]\n");
    return 2;
  }

  eng::Engine engine;
  engine.settings.openInMemory();
  engine.random.reseed(13);
  auto& prefs = engine.settings;
  prefs.setFloat("versionControl", 1.2f);
  prefs.setInt("privacyPolicy", 1);
  prefs.setInt("tutMode", 0);
  prefs.setInt("Level", 13);
  scenes::registerScenes(engine);
  engine.scenes.loadNow(0);

  eng::FrameInput in;
  in.dt = 1.0 / 60.0;
  engine.tick(in);
  game::GameManager& gm = *engine.world.findWithTag("GameManager")->get<game::GameManager>();
  gm.tapToPlay();

  size_t peakObjects = 0, peakFruit = 0;
  // Cuts pay coins all level long; a minute without one means the level stalled (as it once did,
  // with cut halves hovering at the jug for ever) and the figures are not of a busy level.
  int lastCoins = prefs.getInt("coins");
  long lastPaidFrame = 0, longestDry = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) {
    gm.jugsToFill = std::numeric_limits<float>::max();
    gm.reqScore = std::numeric_limits<float>::max();
    if (eng::Object* player = gm.player.get(); player && player->activeInHierarchy()) {
      if (auto* pc = player->get<game::PlayerCollision>()) pc->playerHealth = 100.f;
      if (eng::Object* fruit = nextFruit(engine.world, player->transform.position())) {
        glm::vec3 p = player->transform.position();
        p.x = fruit->transform.position().x;
        player->transform.setPosition(p);
      }
    }
    engine.tick(in);
    peakObjects = std::max(peakObjects, engine.world.objectCount());
    peakFruit = std::max(peakFruit, engine.world.findAllWithTag("Fruit").size());
    if (const int coins = prefs.getInt("coins"); coins != lastCoins) {
      lastCoins = coins;
      lastPaidFrame = f;
    }
    longestDry = std::max(longestDry, f - lastPaidFrame);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  std::printf(
      "RESULT {\"frames\": %ld, \"game_seconds\": %.1f, \"wall_s\": %.3f, \"frames_per_s\": %.0f, "
      "\"us_per_frame\": %.2f, \"peak_objects\": %zu, \"peak_fruit\": %zu, \"coins\": %d, "
      "\"longest_frames_without_a_coin\": %ld, \"peak_rss_kb\": %ld, "
      "\"kept_busy_by\": \"jug target out of reach, health topped up, knife placed under the lowest fruit\"}\n",
      frames, engine.time.unscaledTime, wall, double(frames) / wall, wall / double(frames) * 1e6, peakObjects,
      peakFruit, prefs.getInt("coins"), longestDry, peakRssKb());
  constexpr long kStalledAfter = 3600;
  if (longestDry > kStalledAfter) {
    std::fprintf(stderr, "busy_level: %ld frames passed without a coin: the level stalled\n", longestDry);
    return 1;
  }
  return 0;
}
