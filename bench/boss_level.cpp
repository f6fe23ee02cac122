// The boss level: the real main scene at level 20, whose boss (the last of the ten: the most health
// and the fastest fire) fights for ten minutes of game time, then dies and shatters, over and over,
// until the pieces have been timed long enough. It measures what a phone would pay for a boss fight
// of the actual game: the prowl and its animators, bullets in flight, damage ticks with their sparks
// and sounds, and then the death, its explosion and the physics of the fragments.
//
// The boss comes in as the game brings it: the jug target is met at once, so the level's own
// completion clears the field and sends in the boss, then the knife. From there the benchmark does
// things a player cannot, and says so in its output:
//   fight    the knife is placed on the boss's body every frame (so damage ticks and hit effects
//            run all the time), the knife's health is topped up (bullets never end it), and the
//            boss's health goes back to full whenever it falls to 1 (it rages once, never dies);
//   shatter  the boss's health is set to 1 so that the next tick kills it. Each later death is a
//            fresh copy of the same boss, copied from the scene's before the fight, whose curtain is
//            lifted and hitbox armed at once; the knife's collider, which a death switches off, is
//            switched back on for the blow; what is left of a dead boss (its arena) is removed once
//            its pieces are gone, as the next level's reload would; and the spawn director's
//            heart timer is stopped, whose hearts would pile up under the hidden field.
// The spare copy is a template, so it never wakes, but it is in the object count.
//
// It fails (exit 1) if the fight ends before its last frame or has no tick or no shot, or if the
// pieces are not all gone at the end with their bodies: the level's bodies, less the boss's hitbox
// and its bullets, must be as many as before the first death.
//
//   boss_level [FRAMES [DEATHS]]   FRAMES: 36000 (10 minutes at 60 frames a second), DEATHS: 1000
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/effects/ShatterFragment.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Object.h"
#include "game/boss/Boss.h"
#include "game/core/GameManager.h"
#include "game/core/Spawning.h"
#include "game/play/PlayerCollision.h"
#include "scenes/Scenes.h"

namespace {

constexpr int kLevel = 20;  // its boss is the last entry of the spawn director's Bosses
constexpr float kKnifeHealth = 100.f;
constexpr float kBulletDamage = 20.f;  // what one bullet takes from the knife
// From the blow to the last piece gone is 4.6 s (explosion at 2.1 s, pieces live 2.5 s); a death
// that takes this long has left its pieces behind.
constexpr double kDeathTimeout = 20;
// Ticks land every quarter second and the first shot leaves about 6.5 s into the fight: a fight this
// long without both is not the fight the figures claim.
constexpr long kCheckedFightFrames = 20 * 60;

long peakRssKb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

double secondsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Bullets and fragments are roots, so only the roots are looked at, and a bullet is known by its
// template's name: looking for the bullet's component on every root, every frame, took a fifth of
// the frame it was measuring. A bullet not there in the frame before is a new shot.
struct Bullets {
  std::string name;
  size_t live = 0;
  long shots = 0;
  std::vector<eng::Id> seen, now;

  void count(const eng::World& world) {
    now.clear();
    for (const eng::Object* r : world.roots()) {
      if (r->name() != name || !r->activeInHierarchy()) continue;
      now.push_back(r->id());
      if (std::find(seen.begin(), seen.end(), r->id()) == seen.end()) ++shots;
    }
    live = now.size();
    std::swap(seen, now);
  }
  // Those whose collider is on, and so have a physics body (a bullet arms itself after a second).
  size_t armed(const eng::World& world) const {
    size_t n = 0;
    for (eng::Id id : seen)
      if (const eng::Object* o = world.resolve(id))
        if (const auto* box = o->get<eng::BoxCollider2D>(); box && box->isActiveAndEnabled()) ++n;
    return n;
  }
};

struct Peaks {
  size_t objects = 0, bodies = 0, bullets = 0, fragments = 0;

  void sample(const eng::Engine& engine, const Bullets& b) {
    objects = std::max(objects, engine.world.objectCount());
    bodies = std::max(bodies, engine.physics.bodyCount());
    bullets = std::max(bullets, b.live);
    fragments = std::max(fragments, eng::ShatterFragment::live().size());
  }
};

// The body prowls, so the blade is put back on it every frame.
void knifeOnBody(eng::Object& knife, const game::Boss& boss) {
  if (boss.col) knife.transform.setPosition(boss.col->object().transform.position());
}

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 36000;
  const long deaths = argc > 2 ? std::atol(argv[2]) : 1000;
  if (frames <= 0 || deaths <= 0) {
    std::fprintf(stderr, "usage: boss_level [FRAMES [DEATHS]]\n");
    return 2;
  }

  eng::Engine engine;
  engine.settings.openInMemory();
  engine.random.reseed(20);
  auto& prefs = engine.settings;
  prefs.setFloat("versionControl", 1.2f);
  prefs.setInt("privacyPolicy", 1);
  prefs.setInt("tutMode", 0);
  prefs.setInt("Level", kLevel);
  prefs.setInt("firstBoss", 1);  // else the first boss of an install would stand in for level 20's
  scenes::registerScenes(engine);
  engine.scenes.loadNow(0);

  eng::FrameInput in;
  in.dt = 1.0 / 60.0;
  engine.tick(in);
  game::GameManager& gm = *engine.world.findWithTag("GameManager")->get<game::GameManager>();
  eng::Object& knife = *gm.player;
  auto& blade = *knife.get<game::PlayerCollision>();
  auto& knifeCollider = *knife.get<eng::CapsuleCollider2D>();
  eng::Object& bossObject = *gm.sp->Bosses.back();
  game::Boss* boss = bossObject.get<game::Boss>();
  eng::Object& spare = engine.world.instantiate(bossObject, &engine.world.createTemplate("spare bosses"));

  gm.tapToPlay();
  gm.jugsToFill = 0;
  // In when the curtain is gone and the knife is back (the spawn director's PlayerSpawner).
  auto inTheFight = [&] {
    return bossObject.activeInHierarchy() && boss->col && boss->col->isActiveAndEnabled() && knifeCollider.enabled() &&
           gm.sp->bossHealth->activeInHierarchy();
  };
  for (long f = 0; !inTheFight(); ++f) {
    if (f > 60 * 60) {
      std::fprintf(stderr, "boss_level: the boss of level %d was not in the fight after a minute\n", kLevel);
      return 1;
    }
    engine.tick(in);
  }

  // --- fight ---
  Bullets bullets;
  if (boss->projectile) bullets.name = boss->projectile->name();
  Peaks fight;
  long ticks = 0, hits = 0;
  const auto fightStart = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) {
    blade.playerHealth = kKnifeHealth;
    if (boss->health <= 1) boss->health = boss->maxHealth;
    knifeOnBody(knife, *boss);
    const int before = boss->health;
    engine.tick(in);
    ticks += before - boss->health;
    hits += std::lround((kKnifeHealth - blade.playerHealth) / kBulletDamage);
    bullets.count(engine.world);
    fight.sample(engine, bullets);
    if (boss->dead || !bossObject.activeInHierarchy() || gm.gameFailed || gm.lcc) {
      std::fprintf(stderr, "boss_level: the fight ended at frame %ld of %ld: %s\n", f + 1, frames,
                   boss->dead      ? "the boss died"
                   : gm.gameFailed ? "the knife died"
                                   : "the level ended");
      return 1;
    }
  }
  const double fightWall = secondsSince(fightStart);
  if (frames >= kCheckedFightFrames && (ticks == 0 || bullets.shots == 0)) {
    std::fprintf(stderr, "boss_level: %ld damage ticks and %ld shots in %ld frames; the fight did not run\n", ticks,
                 bullets.shots, frames);
    return 1;
  }
  const long shots = bullets.shots;

  // --- shatter ---
  // A boss level leaves the spawn director's heart timer running under the hidden field: a heart
  // tree every 20.8 s that nothing removes until the next level. Over this phase's hour and more it
  // would be most of the peak object count, so it is stopped.
  gm.sp->cancelInvoke("InvokePowerups");
  const size_t bodiesBefore = engine.physics.bodyCount() - bullets.armed(engine.world) - (boss->col->enabled() ? 1 : 0);
  Peaks shatter;
  long shatterFrames = 0;
  auto step = [&] {
    engine.tick(in);
    ++shatterFrames;
    bullets.count(engine.world);
    shatter.sample(engine, bullets);
  };
  const auto shatterStart = std::chrono::steady_clock::now();
  eng::Object* dying = &bossObject;
  for (long d = 0; d < deaths; ++d) {
    if (d > 0) {
      dying = &engine.world.instantiate(spare);
      dying->setActive(true);
      boss = dying->get<game::Boss>();
      step();  // its start-up runs here, and with it the intro that the next lines cut short
      if (boss->bossCurtain) boss->bossCurtain->setActive(false);
      if (boss->col) boss->col->setEnabled(true);
      knifeCollider.setEnabled(true);
    }
    boss->health = 1;
    const eng::ObjectRef picture = boss->bossAnim ? &boss->bossAnim->object() : nullptr;
    // On the real clock: a death that stopped the game's clock would otherwise never time out.
    const double blow = engine.time.unscaledTime;
    while (!boss->dead || picture || !eng::ShatterFragment::live().empty()) {
      if (!boss->dead) knifeOnBody(knife, *boss);
      step();
      if (engine.time.unscaledTime - blow > kDeathTimeout) {
        std::fprintf(stderr, "boss_level: death %ld of %ld still had %zu pieces after %.0f s\n", d + 1, deaths,
                     eng::ShatterFragment::live().size(), kDeathTimeout);
        return 1;
      }
    }
    engine.world.destroy(*dying);
  }
  // The fought boss's last bullets may still be falling.
  while (bullets.live > 0) step();
  const double shatterWall = secondsSince(shatterStart);
  knifeCollider.setEnabled(true);  // as it was before the first death
  const size_t bodiesAfter = engine.physics.bodyCount();

  std::printf(
      "RESULT {\"level\": %d, "
      "\"fight\": {\"frames\": %ld, \"game_seconds\": %.1f, \"wall_s\": %.3f, \"frames_per_s\": %.0f, "
      "\"us_per_frame\": %.2f, \"peak_objects\": %zu, \"peak_bodies\": %zu, \"peak_bullets\": %zu, \"shots\": %ld, "
      "\"bullet_hits\": %ld, \"damage_ticks\": %ld}, "
      "\"shatter\": {\"deaths\": %ld, \"frames\": %ld, \"game_seconds\": %.1f, \"wall_s\": %.3f, "
      "\"frames_per_s\": %.0f, \"us_per_frame\": %.2f, \"peak_objects\": %zu, \"peak_bodies\": %zu, "
      "\"peak_fragments\": %zu, \"bodies_before\": %zu, \"bodies_after\": %zu}, "
      "\"peak_rss_kb\": %ld, "
      "\"kept_going_by\": \"jug target met at once; fight: knife placed on the boss body, knife health topped up, "
      "boss health back to full at 1; shatter: boss health set to 1, later deaths are fresh copies of the boss "
      "with the curtain lifted, the hitbox and the knife collider armed at once, each dead boss removed once its "
      "pieces are gone, heart timer stopped\"}\n",
      kLevel, frames, double(frames) * in.dt, fightWall, double(frames) / fightWall, fightWall / double(frames) * 1e6,
      fight.objects, fight.bodies, fight.bullets, shots, hits, ticks, deaths, shatterFrames,
      double(shatterFrames) * in.dt, shatterWall, double(shatterFrames) / shatterWall,
      shatterWall / double(shatterFrames) * 1e6, shatter.objects, shatter.bodies, shatter.fragments, bodiesBefore,
      bodiesAfter, peakRssKb());
  std::fprintf(stderr, "peak resident memory: %ld kB, %.2f us a fight frame, %.2f us a shatter frame\n", peakRssKb(),
               fightWall / double(frames) * 1e6, shatterWall / double(shatterFrames) * 1e6);

  if (bodiesAfter != bodiesBefore || !eng::ShatterFragment::live().empty()) {
    std::fprintf(stderr, "boss_level: %zu bodies after the last death against %zu before the first, %zu pieces left\n",
                 bodiesAfter, bodiesBefore, eng::ShatterFragment::live().size());
    return 1;
  }
  return 0;
}
