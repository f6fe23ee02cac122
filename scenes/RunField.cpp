/*
 * Builds the run's world in three calls that meet on the controller. The first call makes
 * templates and lists them in gm.fruitSingle and gm.obstacles. The second lays the level out as
 * inactive formations of bare markers above the entry height, with a releaser that holds them in
 * order, and an end marker behind them. The third makes two inactive bosses that share one seed
 * template, one health bar and one set of pieces. The controller's newParent, LevelTime and player
 * are read while building, so they have to be set beforehand.
 */
#include "scenes/RunField.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/effects/SpriteShatter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/boss/ExplodeOnClick.h"
#include "game/second_game/Boss.h"
#include "game/second_game/Field.h"
#include "game/second_game/KnifeContacts.h"
#include "game/second_game/MyGameManager.h"
#include "scenes/ArtCatalogue.h"
#include "scenes/BossLooks.h"
#include "scenes/Build.h"

namespace scenes::run {

namespace {

// Sorting layers of the run's world, back to front.
constexpr int kFruitLayer = 2, kHalfLayer = 3, kSeedLayer = 4, kBossLayer = 4;

// The drawing's half-width is 0.7, so the circle ends 0.08 inside the picture's edge and a bare
// graze of the outline is no contact.
constexpr float kFruitRadius = 0.62f;  // of the 1.4-unit drawing, before the formation's scale
// Brings a half drawn at 0.7 by 1.4 down to 0.42 by 0.84.
constexpr float kHalfScale = 0.6f;
// The seed is drawn 0.6 across, so its circle also stays inside the picture, by 0.08.
constexpr float kSeedRadius = 0.22f;
constexpr float kBossSize = 3.4f;  // world units across

// Each hitbox is smaller than its drawing on both axes. The widest hurdle is drawn 2.0 across but
// hits over 1.7, which leaves 0.15 free at either end; a new row should keep that margin if near
// misses are to stay misses.
struct ObstacleArt {
  const char* sprite;
  glm::vec2 size, hitbox;
};
constexpr ObstacleArt kObstacles[] = {
    {"hurdle_0", {2.f, 0.92f}, {1.7f, 0.65f}},
    {"hurdle_1", {1.2f, 1.2f}, {0.9f, 0.9f}},
    {"hurdle_2", {1.2f, 1.05f}, {0.9f, 0.8f}},
    {"bomb", {1.05f, 1.2f}, {0.8f, 0.85f}},
};

// The marker layouts of the formations, in units from the formation's centre.
struct Formation {
  // Becomes part of the object's name in the level, as in "Formation_Vee".
  const char* name;
  std::vector<glm::vec2> markers;
};
// The table is built on the first call and lives until the program ends, so buildLevelContent may
// keep references into it. The widest layout, Line, reaches 2.4 to either side; a wider one has to
// allow for the sideways shift that each formation gets as well.
const std::vector<Formation>& formations() {
  static const std::vector<Formation> kinds = {
      {"Line", {{-2.4f, 0}, {-1.2f, 0}, {0, 0}, {1.2f, 0}, {2.4f, 0}}},
      {"Vee", {{-2.2f, 1.2f}, {-1.1f, 0.6f}, {0, 0}, {1.1f, 0.6f}, {2.2f, 1.2f}}},
      {"Diamond", {{0, 1.1f}, {-1.1f, 0}, {0, 0}, {1.1f, 0}, {0, -1.1f}}},
      {"Column", {{0, -1.5f}, {0, -0.5f}, {0, 0.5f}, {0, 1.5f}}},
      {"Grid", {{-1.1f, 0.55f}, {0, 0.55f}, {1.1f, 0.55f}, {-1.1f, -0.55f}, {0, -0.55f}, {1.1f, -0.55f}}},
  };
  return kinds;
}

// Prebuilt content is capped: the endless level would otherwise ask for formations by the
// hundred thousand. Past the cap the endless run goes on with obstacles alone.
constexpr int kMostFormations = 600;

// Adds a child that throws its particles out in one burst: the emission rate is 0, so `burst` is
// the whole count. Callers vary colour, count, size and speed; lifetime and gravity are the same
// for drops, mist, fire and smoke.
eng::Object& particlesObject(eng::World& w, eng::Object& parent, std::string name, eng::Color colour, int burst,
                             float size, float speed) {
  eng::Object& o = w.create(std::move(name), &parent);
  auto& ps = o.add<eng::ParticleSystem>();
  ps.startColor = colour;
  ps.burst = burst;
  ps.startSize = size;
  ps.startSpeed = speed;
  ps.startLifetime = 0.55f;
  ps.emissionRate = 0.f;
  ps.duration = 0.1f;
  ps.gravity = 6.f;
  return o;
}

// Shared start of the fruit, halves, obstacles, seed and boss pieces. It gives a picture and a
// layer only; colliders, tags and behaviour are the caller's to add.
eng::Object& templateSprite(eng::World& w, std::string name, std::string art, glm::vec2 size, int layer) {
  eng::Object& o = w.createTemplate(std::move(name));
  auto& sr = o.add<eng::SpriteRenderer>();
  sr.sprite = std::move(art);
  sr.size = size;
  sr.sortingLayer = layer;
  return o;
}

}  // namespace

// Appends to the controller's lists without clearing them, so a second call on the same controller
// would enter each kind twice and leave two sets of templates.
void buildTemplates(eng::World& w, game::MyGameManager& gm) {
  // A half has the full height and half the width, so a left and a right one side by side cover
  // the whole fruit.
  const glm::vec2 whole{1.4f, 1.4f}, half{0.7f, 1.4f};

  // All names come from the kind: "peach" gives fruit_peach, fruit_peach_half_l,
  // fruit_peach_half_r, fruit_peach_splash and fruit_peach_mist. The first three are sprite names
  // too, so a new kind needs that art in the catalogue.
  for (const art::Fruit& fruit : art::kFruits) {
    const std::string base = "fruit_" + std::string(fruit.kind);
    eng::Object& f = templateSprite(w, base, base, whole, kFruitLayer);
    f.setTag("RunFruit");
    auto& body = f.add<eng::CircleCollider2D>();
    body.setRadius(kFruitRadius);
    body.setIsTrigger(true);
    // Category says what this is, mask what it may meet. With the knife alone in the mask, fruit,
    // obstacles and seeds pass through one another.
    body.setCategoryBits(kThingBits);
    body.setMaskBits(kKnifeBits);
    auto& cut = f.add<game::frute_cut>();

    // Side 0 is the left half and goes into obj1, side 1 the right half and goes into obj2.
    for (int side = 0; side < 2; ++side) {
      eng::Object& h = templateSprite(w, base + (side ? "_half_r" : "_half_l"), base + (side ? "_half_r" : "_half_l"),
                                      half, kHalfLayer);
      h.transform.setLocalScale(glm::vec3(kHalfScale));
      auto& rb = h.add<eng::Rigidbody>();
      // Without gravity a half keeps the motion it is given, slowed by the drag, and the two sides
      // spin in opposite directions.
      rb.useGravity = false;
      rb.drag = 1.5f;
      rb.angularVelocity = {0.f, 0.f, side ? -6.f : 6.f};
      h.add<game::move_cutFruite>();
      (side ? cut.obj2 : cut.obj1) = h;
    }
    eng::Object& flat = w.createTemplate(base + "_splash");
    particlesObject(w, flat, "Drops", fruit.juice, 18, 0.22f, 3.2f);
    // A short-lived effect: the destroyer takes it away after its burst; it has no collider, so it
    // takes nothing else with it.
    flat.add<game::destoryobj>();
    eng::Object& mist = w.createTemplate(base + "_mist");
    particlesObject(w, mist, "Mist", fruit.juice, 8, 0.12f, 1.6f);
    mist.add<game::destoryobj>();
    cut.flate_splash = flat;
    cut.min_splash = mist;
    gm.fruitSingle.push_back(f);
  }

  // One explosion template serves all the obstacles. It is made before them because each takes a
  // reference to it below.
  eng::Object& boom = w.createTemplate("Explosion");
  particlesObject(w, boom, "Fire", {1.f, 0.55f, 0.15f, 1.f}, 26, 0.3f, 4.5f);
  particlesObject(w, boom, "Smoke", {0.35f, 0.3f, 0.3f, 0.8f}, 10, 0.45f, 1.5f);
  boom.add<game::destoryobj>();

  for (const ObstacleArt& a : kObstacles) {
    eng::Object& o = templateSprite(w, std::string("Obstacle_") + a.sprite, a.sprite, a.size, kFruitLayer);
    o.setTag("RunObstacle");
    auto& box = o.add<eng::BoxCollider2D>();
    box.setSize(a.hitbox);
    box.setIsTrigger(true);
    box.setCategoryBits(kThingBits);
    box.setMaskBits(kKnifeBits);
    o.add<game::obstical>().explosion = boom;
    o.add<game::ObstacleGoDown>();
    gm.obstacles.push_back(o);
  }
}

// Places formation k at the entry height plus k gaps, and lets the releaser switch one on each
// time the container has come down by one gap. With a speed of 4, a LevelTime of 60 and level 0,
// the gap is 3.6, the travel 240, the count 66 and the release interval 0.9 seconds. The gap
// shrinks by 0.04 a level and stops at 2.4 from level 30 on; negative levels count as 0.
void buildLevelContent(eng::World& w, game::MyGameManager& gm, int level) {
  eng::Engine& e = eng::Engine::get();
  eng::Object* container = gm.newParent.get();
  const float speed = game::MyGameManager::speedOfObjects;
  // Denser formations as the levels climb; the gap never closes below a knife's swing.
  const float gap = std::max(2.4f, 3.6f - 0.04f * float(std::max(level, 0)));
  const float travel = speed * gm.LevelTime;
  // A speed of zero or less gives no formations, and the delay below falls back to 1, so nothing
  // is divided by zero.
  const int count = speed > 0 ? std::min(kMostFormations, int(travel / gap)) : 0;

  eng::Object& releaser = w.create("LevelContent", container);
  auto& release = releaser.add<game::Acive_fruite>();
  // The time the container needs to fall by one gap. It has to use the same gap and speed as the
  // placing below, or formations would be switched on too early or too late.
  release.dely_time = speed > 0 ? gap / speed : 1.f;
  const auto& kinds = formations();
  for (int k = 0; k < count; ++k) {
    // The result is used as an index, so the upper bound must be exclusive.
    const Formation& kind = kinds[size_t(e.random.range(0, int(kinds.size())))];
    // The shift takes the outer marker of a Line to 3.3 at most from the middle.
    const float x = e.random.range(-0.9f, 0.9f);
    eng::Object& f = w.create(std::string("Formation_") + kind.name, container);
    // Released when it has come down to the entry height, so the field fills from the top.
    f.transform.setLocalPosition({x, kEntryHeight + float(k) * gap, 0.f});
    // Markers are empty objects that hold a position; no fruit is chosen while the level is being
    // built.
    for (size_t m = 0; m < kind.markers.size(); ++m) {
      eng::Object& marker = w.create("Marker" + std::to_string(m), &f);
      marker.transform.setLocalPosition({kind.markers[m].x, kind.markers[m].y, 0.f});
    }
    f.add<game::RAndomFruitFirst>();
    f.setActive(false);
    // Filled from the lowest formation to the highest, which is the order in which they reach the
    // entry height.
    release.objects_active.push_back(f);
  }
  // Without formations there is nothing to hand out, so the releaser is switched off.
  if (release.objects_active.empty()) release.setEnabled(false);

  // The end marker crosses its height two seconds after time-up, while the banner shows.
  eng::Object& marker = w.create("WinningImage", container);
  // At a speed of 4 and a LevelTime of 60 this is 248 units above the height where it fires, a
  // fall of 62 seconds.
  marker.transform.setLocalPosition({0.f, game::WinningImage::kFireBelow + speed * (gm.LevelTime + 2.f), 0.f});
  marker.add<game::WinningImage>();
}

// Both bosses write to the same health bar, so only one of them should be active at a time.
// `level` decides their looks and nothing else.
std::vector<eng::ObjectRef> buildBosses(eng::World& w, game::MyGameManager& gm, eng::Object& hud, int level) {
  eng::Engine& e = eng::Engine::get();

  eng::Object& bg = w.create("BG_BOSS");
  auto& music = bg.add<eng::AudioSource>();
  music.clip = e.audio.clip("music_loop");
  music.loop = true;
  // The same loop as the run's music, 12 percent faster and higher. The source is disabled, so it
  // stays silent until something enables it.
  music.pitch = 1.12f;
  music.setEnabled(false);

  eng::Object& seed = templateSprite(w, "Seed", "bullet_0", {0.6f, 0.6f}, kSeedLayer);
  seed.setTag("RunSeed");
  auto& seedBody = seed.add<eng::CircleCollider2D>();
  seedBody.setRadius(kSeedRadius);
  seedBody.setIsTrigger(true);
  seedBody.setCategoryBits(kThingBits);
  seedBody.setMaskBits(kKnifeBits);
  seed.add<game::sead>();
  // The seeds fall past the bottom edge; the fruit's fall driver takes them away there.
  seed.add<game::destory_frute>();

  // The health bar, across the top of the screen under the jug counter.
  eng::Object& holder = group(hud, "helathSlider", {540, 1660, 760, 70});
  image(holder, "Icon", {150, 1660, 90, 90}, "boss_health_icon");
  eng::Object& track = group(holder, "Track", {580, 1660, 680, 50});
  auto& slider = track.add<eng::Slider>();
  image(track, "Back", {580, 1660, 680, 50}, "bar_back").raycastTarget = false;
  eng::Image& fill = image(track, "Fill", {580, 1660, 664, 36}, "bar_fill", colors::berry);
  fill.raycastTarget = false;
  // The insets repeat the difference in size between track and fill: (680 - 664) / 2 = 8 at the
  // sides, (50 - 36) / 2 = 7 above and below.
  eng::rectOf(fill.object()).stretch(8, 7, 8, 7);
  slider.fillRect = eng::rectOf(fill.object());
  // The bar only displays; the player must not be able to drag the boss's health.
  slider.interactable = false;
  holder.setActive(false);

  // The pieces of a beaten boss: chunks of fruit flesh that drop into the jug.
  std::vector<eng::ObjectRef> pieces;
  for (const char* kind : {"watermelon", "strawberry", "peach"}) {
    const std::string art = std::string("fruit_") + kind + "_half_l";
    eng::Object& piece = templateSprite(w, std::string("BossPiece_") + kind, art, {0.45f, 0.9f}, kHalfLayer);
    // Gravity is not switched off here as it is for the fruit halves, since these pieces are meant
    // to fall.
    auto& rb = piece.add<eng::Rigidbody>();
    rb.angularVelocity = {0.f, 0.f, 5.f};
    piece.add<game::bossCutt>();
    pieces.push_back(piece);
  }

  std::vector<eng::ObjectRef> bosses;
  // The looks repeat every ten levels: level 9 gives the first boss look 9 and the second look 0.
  // Adding ten before the second remainder keeps a negative level in range, so -1 gives look 9.
  for (int b = 0; b < 2; ++b) {
    // The main game's bosses, a little smaller on the run's narrower field, with their scowl.
    const art::BossLook& look = art::kBossLooks[size_t(((level + b) % 10 + 10) % 10)];
    // Scales the body to 3.4 units across. Face and collider measurements from the look are
    // multiplied by it too, which keeps them in place on the body.
    const float k = kBossSize / art::kBossBodySize.x;
    // The centre starts at 9.5, which is 2.5 above the camera's top edge at 7.
    eng::Object& boss = sprite(w, nullptr, "RunBoss" + std::to_string(b), {0.f, kEntryHeight + 1.5f, 0.f},
                               std::string(look.body), art::kBossBodySize * k, kBossLayer);
    sprite(w, &boss, "Face", {look.faceOffset * k, -0.1f}, std::string(art::kBossFaceAngry), look.faceSize * k,
           kBossLayer, 1);
    boss.setTag("RunBoss");
    auto& body = boss.add<eng::CircleCollider2D>();
    body.setOffset(look.colliderOffset * k);
    body.setRadius(look.colliderRadius * k);
    body.setIsTrigger(true);
    body.setCategoryBits(kBossBits);
    // The body meets the blade's category, not the knife's, so it takes a different collider to
    // hurt the boss than to trip the alarm below.
    body.setMaskBits(kBladeBits);

    // A strip 8 wide and 1 high across the field, centred 1.7 below the boss's centre, which tells
    // when the knife comes near from below. It has its own tag, so a contact can tell it from the
    // body.
    eng::Object& alarm = w.create("Alarm", &boss);
    alarm.setTag("RunBossAlarm");
    alarm.transform.setLocalPosition({0.f, -1.7f, 0.f});
    auto& zone = alarm.add<eng::BoxCollider2D>();
    zone.setSize({8.f, 1.f});
    zone.setIsTrigger(true);
    zone.setCategoryBits(kThingBits);
    zone.setMaskBits(kKnifeBits);

    auto& logic = boss.add<game::boss0>();
    logic.blut = seed;
    for (int side = 0; side < 2; ++side) {
      eng::Object& hand = w.create(side ? "blutPos2" : "blutPos1", &boss);
      hand.transform.setLocalPosition({side ? 1.1f : -1.3f, -1.2f, 0.f});
      (side ? logic.blutPos2 : logic.blutPos1) = hand;
    }
    logic.helathSlider = holder;
    logic.healthSlider = slider;
    auto& own = boss.add<eng::AudioSource>();
    own.playOnAwake = false;
    logic.ad = own;
    // The second source sits on a child, so `ad` and `ad2` are separate sources; neither plays on
    // its own.
    eng::Object& voice = w.create("Voice", &boss);
    auto& defeat = voice.add<eng::AudioSource>();
    defeat.playOnAwake = false;
    logic.ad2 = defeat;
    logic.haha = e.audio.clip(b ? "boss_laugh_2" : "boss_laugh_1");
    logic.prut = e.audio.clip("boss_explosion");
    auto& shatter = boss.add<eng::SpriteShatter>();
    shatter.columns = shatter.rows = 5;
    shatter.lifetime = 2.f;
    logic.ec = boss.add<game::ExplodeOnClick>();
    boss.add<game::BossSpoils>().pieces = pieces;
    // The capsule is looked up now, so the player has to be complete before this runs. Without a
    // player or a capsule, logic.Player stays unset.
    if (gm.player)
      if (auto* capsule = gm.player->get<eng::CapsuleCollider2D>()) logic.Player = *capsule;
    boss.setActive(false);
    bosses.push_back(boss);
  }
  return bosses;
}

}  // namespace scenes::run
