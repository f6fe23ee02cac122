// The run's late level: the real run scene at level 30, its densest formations (the shortest gap
// at the highest container speed) for the level's five minutes, then its boss, the strongest of
// the table (3800 hits), to the shatter. It measures what a phone pays for the run at its busiest:
// every component of the field, the obstacle generator, the halves flying to the jug, the volley
// and the seeds, the shatter.
//
// To see the whole level the benchmark does what a player cannot, and says so in its output: the
// knife's hits are forgiven (each scheduled game over is called off and the knife stays whole),
// and the knife is placed under the lowest fruit each frame, or under the boss once it fights.
//
//   run_level [FRAMES]   FRAMES: at most this many (default 40000, enough for field and boss)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "game/second_game/Boss.h"
#include "game/second_game/KnifeContacts.h"
#include "game/second_game/MyGameManager.h"
#include "scenes/Scenes.h"

namespace {

long peakRssKb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

eng::Object* lowestFruit(eng::World& world, float above) {
  eng::Object* best = nullptr;
  for (eng::Object* f : world.findAllWithTag("RunFruit")) {
    const float y = f->transform.position().y;
    if (y < above) continue;
    if (!best || y < best->transform.position().y) best = f;
  }
  return best;
}

game::boss0* fightingBoss(eng::World& world) {
  for (game::boss0* b : world.findAllOfType<game::boss0>())
    if (b->tush2) return b;
  return nullptr;
}

struct Phase {
  long frames = 0;
  double wall = 0;
  size_t peakObjects = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const long most = argc > 1 ? std::atol(argv[1]) : 40000;
  if (most <= 0) {
    std::fprintf(stderr, "usage: run_level [FRAMES]\n");
    return 2;
  }

  eng::Engine engine;
  engine.settings.openInMemory();
  engine.random.reseed(30);
  auto& prefs = engine.settings;
  prefs.setFloat("versionControl", 1.2f);
  prefs.setInt("PolicyAccepted", 1);
  prefs.setInt("Level", 30);
  scenes::registerScenes(engine);
  engine.scenes.loadNow(1);

  eng::FrameInput in;
  in.dt = 1.0 / 60.0;
  engine.tick(in);
  game::MyGameManager& gm = *engine.world.find("MyGameManager")->get<game::MyGameManager>();
  eng::Object& knife = *gm.player;
  auto& contacts = *knife.get<game::KnifeContacts>();
  contacts.covers.clear();

  Phase field, boss;
  long shatterFrames = -1;
  bool beaten = false;
  for (long f = 0; f < most && shatterFrames != 0; ++f) {
    game::boss0* b = fightingBoss(engine.world);
    glm::vec3 p = knife.transform.position();
    if (b) {
      p.x = b->object().transform.position().x;
      p.y = -2.f;
    } else if (eng::Object* fruit = lowestFruit(engine.world, p.y - 1.f)) {
      p.x = fruit->transform.position().x;
    }
    knife.transform.setPosition(p);

    const auto t0 = std::chrono::steady_clock::now();
    engine.tick(in);
    const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    gm.cancelInvoke("game_over_invoke");
    contacts.hit = false;
    Phase& phase = b || beaten ? boss : field;
    ++phase.frames;
    phase.wall += dt;
    phase.peakObjects = std::max(phase.peakObjects, engine.world.objectCount());
    if (b && b->Health < 1.f && !beaten) {
      beaten = true;
      shatterFrames = 150;  // the pieces' fall, then stop
    }
    if (shatterFrames > 0) --shatterFrames;
  }
  const auto fps = [](const Phase& p) { return p.wall > 0 ? double(p.frames) / p.wall : 0.0; };
  std::printf(
      "RESULT {\"level\": 30, \"field_frames\": %ld, \"field_frames_per_s\": %.0f, \"field_us_per_frame\": %.2f, "
      "\"field_peak_objects\": %zu, \"boss_frames\": %ld, \"boss_frames_per_s\": %.0f, \"boss_us_per_frame\": %.2f, "
      "\"boss_peak_objects\": %zu, \"boss_beaten\": %s, \"cuts\": %d, \"jugs\": %d, \"peak_rss_kb\": %ld, "
      "\"kept_going_by\": \"hits forgiven, knife placed under the lowest fruit or the boss\"}\n",
      field.frames, fps(field), field.frames ? field.wall / double(field.frames) * 1e6 : 0.0, field.peakObjects,
      boss.frames, fps(boss), boss.frames ? boss.wall / double(boss.frames) * 1e6 : 0.0, boss.peakObjects,
      beaten ? "true" : "false", gm.Score, prefs.getInt("jugFilled"), peakRssKb());
  return 0;
}
