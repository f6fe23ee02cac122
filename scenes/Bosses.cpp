#include "scenes/Bosses.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/effects/ExplosionField.h"
#include "engine/effects/ExplosionOnShow.h"
#include "engine/effects/SpriteShatter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/boss/Boss.h"
#include "game/boss/BossFace.h"
#include "game/boss/Projectile.h"
#include "game/boss/RandomBossHit.h"
#include "game/boss/displayBossHealth.h"
#include "game/boss/randomBossBullet.h"
#include "game/core/Spawning.h"
#include "scenes/BossLooks.h"
#include "scenes/Build.h"
#include "scenes/Layers.h"

namespace scenes {

namespace {

using eng::AnimCondition;
using eng::AnimEvent;
using eng::AnimKey;
using eng::AnimParameter;
using eng::AnimParamType;
using eng::AnimProperty;
using eng::AnimState;
using eng::AnimTrack;
using eng::AnimTransition;

// --- how each boss fights: later bosses are tougher, shoot faster and move quicker ---
struct Fighter {
  const char* title;
  int health;           // damage ticks (four a second while the blade rests on it)
  float spawnRate;      // seconds between shots
  float bulletSpeed;    // units per second
  float BossSpeed;      // the motion's playback rate outside an aim
  // The prowl: a Lissajous figure about the arena's centre, so each boss draws its own path.
  float width, height;  // half the swing, world units
  int xTurns, yTurns;   // turns of each axis per lap
  float phase;          // of the horizontal swing, in laps
  double lap;           // seconds for one lap at speed 1
};
constexpr Fighter kFighters[] = {
    {"TOMATO TYRANT", 30, 3.6f, 3.5f, 1.f, 2.6f, 1.6f, 1, 2, 0.f, 8.0},
    {"EGGPLANT ENFORCER", 36, 3.4f, 4.0f, 1.f, 2.8f, 2.0f, 1, 1, 0.25f, 7.0},
    {"PINEAPPLE PIRATE", 42, 3.2f, 4.3f, 1.05f, 3.0f, 1.8f, 2, 1, 0.f, 9.0},
    {"MELON MENACE", 50, 3.0f, 4.6f, 1.05f, 2.4f, 2.4f, 1, 2, 0.5f, 8.0},
    {"ONION OGRE", 58, 2.9f, 5.0f, 1.1f, 3.0f, 2.2f, 3, 2, 0.f, 11.0},
    {"CARROT CRUSHER", 66, 2.8f, 5.3f, 1.1f, 3.1f, 1.9f, 2, 3, 0.25f, 10.0},
    {"CHILI CHOMPER", 74, 2.6f, 5.6f, 1.15f, 2.9f, 2.5f, 3, 1, 0.f, 9.0},
    {"BROCCOLI BRAWLER", 82, 2.5f, 6.0f, 1.15f, 3.1f, 2.3f, 1, 3, 0.5f, 10.0},
    {"PUMPKIN KING", 90, 2.4f, 6.3f, 1.2f, 3.2f, 2.6f, 2, 3, 0.f, 11.0},
    {"DURIAN DREAD", 100, 2.2f, 6.8f, 1.25f, 3.2f, 2.7f, 3, 2, 0.25f, 12.0},
};
static_assert(std::size(kFighters) == std::size(art::kBossLooks));

// --- the arena ---
constexpr glm::vec3 kArenaCentre{0.f, 2.6f, 0.f};  // where the prowl circles, above the knife's start
constexpr glm::vec2 kBackdropSize{12.f, 21.5f};
constexpr float kBoundX = 4.8f;  // the bullets' leap stays inside these, clear of the screen's edge
constexpr glm::vec3 kVictoryAt{0.f, 7.2f, 0.f};
constexpr glm::vec2 kSilhouetteSize{5.5f, 5.5f};
constexpr glm::vec2 kShockwaveSize{6.f, 6.f};
constexpr glm::vec2 kCurtainSize{6.2f, 21.5f};
constexpr float kCurtainClosedX = 2.9f;  // the halves overlap a little in the middle
constexpr float kCurtainOpenX = 9.5f;    // off screen
constexpr double kCurtainOpening = 2.0;

// Drawn back to front: the arena over the kitchen, the boss, its bullets over the knife, the
// curtain over everything in the world.
constexpr int kBackdropLayer = -9;
constexpr int kBossLayer = 2;
constexpr int kBulletLayer = 6;
constexpr int kEffectLayer = 7;
constexpr int kCurtainLayer = 20;

// --- bullets ---
constexpr glm::vec2 kBulletSize{0.6f, 0.6f};
constexpr glm::vec2 kBladeSize{0.9f, 0.9f};
constexpr glm::vec2 kBulletHitbox{0.55f, 0.55f};

// --- the health bar, on the interface ---
constexpr Rect kHealthBar{600, 1800, 720, 64};
constexpr Rect kHealthFill{600, 1800, 700, 46};
constexpr Rect kHealthIcon{190, 1800, 110, 110};

constexpr double kPi = 3.14159265358979323846;

eng::ClipHandle clip(const char* name) { return eng::Engine::get().audio.clip(name); }

std::shared_ptr<eng::AnimatorController> controller() { return std::make_shared<eng::AnimatorController>(); }

// The prowl, on the boss object's animator and moving its frame, so the arena and the curtain
// (its other children) stay put. Speed 0 freezes it for an aim.
std::shared_ptr<eng::AnimatorController> prowl(const Fighter& f) {
  auto c = controller();
  constexpr int kKeys = 48;
  AnimTrack path{AnimProperty::LocalPosition, {}, "bossHolder"};
  double lowest = 0;
  float lowestY = 1e9f;
  for (int i = 0; i <= kKeys; ++i) {
    const double t = f.lap * i / kKeys;
    const double u = double(i) / kKeys;
    const float x = f.width * float(std::sin(2 * kPi * (f.xTurns * u + f.phase)));
    const float y = f.height * float(std::sin(2 * kPi * f.yTurns * u));
    path.keys.emplace_back(t, glm::vec3(x, y, 0.f));
    if (y < lowestY) {
      lowestY = y;
      lowest = t;
    }
  }
  // At the bottom of its swing the boss scrapes the floor and sparks fly.
  std::vector<AnimEvent> events{AnimEvent(lowest, "ParticlesOn"), AnimEvent(lowest + 0.35, "ParticlesOff")};
  c->states.push_back(AnimState("Prowl", f.lap, true, {}, std::move(events), {std::move(path)}));
  return c;
}

// The frame jolts at every change of pose and sags at the death.
std::shared_ptr<eng::AnimatorController> frame() {
  auto c = controller();
  c->parameters.emplace_back("Transition", AnimParamType::Trigger);
  c->parameters.emplace_back("Death", AnimParamType::Trigger);
  const glm::vec3 one(1.f);
  c->states.push_back(AnimState("Steady", 1, true, {}, {}, {{AnimProperty::LocalScale, {{0, one}}}}));
  c->states.push_back(AnimState("Jolt", 0.3, false, "Steady", {},
                                {{AnimProperty::LocalScale,
                                  {{0, one}, {0.08, glm::vec3(1.12f, 0.9f, 1.f)}, {0.18, glm::vec3(0.95f, 1.06f, 1.f)},
                                   {0.3, one}}}}));
  c->states.push_back(AnimState(
      "Dead", 2.0, false, {}, {},
      {{AnimProperty::LocalScale, {{0, one}, {0.25, glm::vec3(1.15f, 0.85f, 1.f)}, {2.0, glm::vec3(1.05f, 0.95f, 1.f)}}},
       {AnimProperty::AngleZ, {{0, 0.f}, {0.3, 9.f}, {0.6, -9.f}, {0.9, 7.f}, {1.2, -7.f}, {1.5, 4.f}, {2.0, 0.f}}}}));
  AnimTransition dies(std::string(eng::kAnyState), "Dead", {AnimCondition::trigger("Death")});
  dies.canTransitionToSelf = false;
  c->transitions.push_back(dies);
  c->transitions.emplace_back("Steady", "Jolt", std::vector{AnimCondition::trigger("Transition")});
  c->transitions.emplace_back("Jolt", "Jolt", std::vector{AnimCondition::trigger("Transition")});
  return c;
}

// The character: breathing at rest, a grimace and a shudder while the blade grinds it, a red
// pulse in rage, a wind-up for every shot, and a knock-out at the death. Each pose puts on its
// face as it begins; a grinding pose rings the body's hit sound every pass.
std::shared_ptr<eng::AnimatorController> character() {
  auto c = controller();
  c->parameters.emplace_back("Hit", AnimParamType::Bool);
  c->parameters.emplace_back("Angry", AnimParamType::Bool);
  c->parameters.emplace_back("Shoot", AnimParamType::Trigger);
  c->parameters.emplace_back("Death", AnimParamType::Trigger);
  const glm::vec3 one(1.f);
  const glm::vec4 plain(1.f), sore(1.f, 0.62f, 0.62f, 1.f), livid(1.f, 0.5f, 0.45f, 1.f), flush(1.f, 0.8f, 0.78f, 1.f);
  auto shudder = [&](glm::vec4 tint) {
    return std::vector<AnimTrack>{
        {AnimProperty::AngleZ, {{0, 0.f}, {0.075, -6.f}, {0.15, 0.f}, {0.225, 6.f}, {0.3, 0.f}}},
        {AnimProperty::LocalScale, {{0, glm::vec3(1.06f, 0.94f, 1.f)}, {0.15, one}, {0.3, glm::vec3(1.06f, 0.94f, 1.f)}}},
        {AnimProperty::Color, {{0, tint}, {0.15, plain}, {0.3, tint}}}};
  };
  c->states.push_back(AnimState(
      "Idle", 1.6, true, {}, {AnimEvent(0, "FaceNormal")},
      {{AnimProperty::LocalScale, {{0, one}, {0.8, glm::vec3(1.03f, 0.97f, 1.f)}, {1.6, one}}},
       {AnimProperty::AngleZ, {{0, 0.f}}},
       {AnimProperty::Color, {{0, plain}}}}));
  c->states.push_back(AnimState("Hit", 0.3, true, {}, {AnimEvent(0, "FaceHit"), AnimEvent(0, "Play")}, shudder(sore)));
  c->states.push_back(AnimState(
      "Angry", 0.8, true, {}, {AnimEvent(0, "FaceAngry")},
      {{AnimProperty::LocalScale, {{0, one}, {0.4, glm::vec3(1.06f, 0.95f, 1.f)}, {0.8, one}}},
       {AnimProperty::AngleZ, {{0, 0.f}}},
       {AnimProperty::Color, {{0, plain}, {0.4, flush}, {0.8, plain}}}}));
  c->states.push_back(
      AnimState("AngryHit", 0.3, true, {}, {AnimEvent(0, "FaceHit"), AnimEvent(0, "Play")}, shudder(livid)));
  c->states.push_back(AnimState("Shoot", 1.4, false, {}, {AnimEvent(0, "FaceAngry")},
                                {{AnimProperty::LocalScale,
                                  {{0, one}, {1.0, glm::vec3(0.88f, 1.12f, 1.f)}, {1.25, glm::vec3(1.18f, 0.86f, 1.f)},
                                   {1.4, one}}},
                                 {AnimProperty::AngleZ, {{0, 0.f}}}}));
  c->states.push_back(AnimState(
      "Death", 2.1, false, {}, {AnimEvent(0, "FaceDead")},
      {{AnimProperty::AngleZ, {{0, 0.f}, {0.2, -12.f}, {0.4, 12.f}, {0.6, -10.f}, {0.8, 10.f}, {1.2, -6.f}, {2.1, 0.f}}},
       {AnimProperty::LocalScale, {{0, one}, {2.1, glm::vec3(1.1f, 0.9f, 1.f)}}},
       {AnimProperty::Color, {{0, plain}, {2.1, glm::vec4(0.78f, 0.78f, 0.8f, 1.f)}}}}));

  AnimTransition dies(std::string(eng::kAnyState), "Death", {AnimCondition::trigger("Death")});
  dies.canTransitionToSelf = false;
  c->transitions.push_back(dies);
  for (const char* pose : {"Idle", "Hit", "Angry", "AngryHit"})
    c->transitions.emplace_back(pose, "Shoot", std::vector{AnimCondition::trigger("Shoot")});
  // After a shot, back to whatever pose the flags ask for.
  for (auto [to, conditions] : {std::pair{"AngryHit", std::vector{AnimCondition::isTrue("Angry"), AnimCondition::isTrue("Hit")}},
                                std::pair{"Angry", std::vector{AnimCondition::isTrue("Angry")}},
                                std::pair{"Hit", std::vector{AnimCondition::isTrue("Hit")}},
                                std::pair{"Idle", std::vector<AnimCondition>{}}}) {
    AnimTransition back("Shoot", to, conditions);
    back.hasExitTime = true;
    c->transitions.push_back(back);
  }
  c->transitions.emplace_back("Idle", "AngryHit", std::vector{AnimCondition::isTrue("Angry"), AnimCondition::isTrue("Hit")});
  c->transitions.emplace_back("Idle", "Angry", std::vector{AnimCondition::isTrue("Angry")});
  c->transitions.emplace_back("Idle", "Hit", std::vector{AnimCondition::isTrue("Hit")});
  c->transitions.emplace_back("Hit", "AngryHit", std::vector{AnimCondition::isTrue("Angry")});
  c->transitions.emplace_back("Hit", "Idle", std::vector{AnimCondition::isFalse("Hit")});
  c->transitions.emplace_back("Angry", "AngryHit", std::vector{AnimCondition::isTrue("Hit")});
  c->transitions.emplace_back("AngryHit", "Angry", std::vector{AnimCondition::isFalse("Hit")});
  c->defaultState = "Idle";
  return c;
}

// Two halves of a stage curtain that part when "Curtain Off" fires; the boss's name fades with them.
std::shared_ptr<eng::AnimatorController> curtain() {
  auto c = controller();
  c->parameters.emplace_back("Curtain Off", AnimParamType::Trigger);
  const glm::vec3 leftShut(-kCurtainClosedX, 0.f, 0.f), rightShut(kCurtainClosedX, 0.f, 0.f);
  const glm::vec3 leftOpen(-kCurtainOpenX, 0.f, 0.f), rightOpen(kCurtainOpenX, 0.f, 0.f);
  c->states.push_back(AnimState("Closed", 1, true, {}, {},
                                {{AnimProperty::LocalPosition, {{0, leftShut}}, "Left"},
                                 {AnimProperty::LocalPosition, {{0, rightShut}}, "Right"},
                                 {AnimProperty::Alpha, {{0, 1.f}}, "Title"}}));
  c->states.push_back(AnimState("Open", kCurtainOpening, false, {}, {},
                                {{AnimProperty::LocalPosition, {{0, leftShut}, {kCurtainOpening, leftOpen}}, "Left"},
                                 {AnimProperty::LocalPosition, {{0, rightShut}, {kCurtainOpening, rightOpen}}, "Right"},
                                 {AnimProperty::Alpha, {{0, 1.f}, {0.5, 0.f}}, "Title"}}));
  c->transitions.emplace_back("Closed", "Open", std::vector{AnimCondition::trigger("Curtain Off")});
  return c;
}

// A ring that swells and fades each time it is shown.
std::shared_ptr<eng::AnimatorController> shockwave() {
  auto c = controller();
  c->states.push_back(AnimState("Burst", 0.5, false, {}, {},
                                {{AnimProperty::LocalScale, {{0, glm::vec3(0.3f)}, {0.5, glm::vec3(1.6f)}}},
                                 {AnimProperty::Alpha, {{0, 1.f}, {0.5, 0.f}}}}));
  return c;
}

// The rage aura turns slowly and throbs.
std::shared_ptr<eng::AnimatorController> aura() {
  auto c = controller();
  AnimTrack turn{AnimProperty::AngleZ, {}};
  AnimTrack throb{AnimProperty::LocalScale, {}};
  for (int i = 0; i <= 8; ++i) {
    turn.keys.emplace_back(i * 0.5, float(i) * 45.f);
    throb.keys.emplace_back(i * 0.5, glm::vec3(i % 2 ? 1.08f : 1.f));
  }
  c->states.push_back(AnimState("Throb", 4, true, {}, {}, {std::move(turn), std::move(throb)}));
  return c;
}

// What an emitter sends out; the rest of its settings are the engine's defaults.
struct Emission {
  const char* sprite;
  eng::Color colour;
  float size, speed, lifetime, gravity;
  float rate = 0.f;  // particles a second while it plays
  int burst = 0;     // particles at once when it starts
  bool looping = false;
};

eng::ParticleSystem& emitter(eng::Object& o, const Emission& e) {
  auto& ps = o.add<eng::ParticleSystem>();
  ps.sprite = e.sprite;
  ps.startColor = e.colour;
  ps.startSize = e.size;
  ps.startSpeed = e.speed;
  ps.startLifetime = e.lifetime;
  ps.gravity = e.gravity;
  ps.emissionRate = e.rate;
  ps.burst = e.burst;
  ps.looping = e.looping;
  ps.sortingLayer = kEffectLayer;
  return ps;
}

eng::Object& bulletTemplate(eng::World& w) {
  eng::Object& bullet = w.createTemplate("bossBullet");
  auto& look = bullet.add<eng::SpriteRenderer>();
  look.sprite = art::kBulletLooks[0];
  look.size = kBulletSize;
  look.sortingLayer = kBulletLayer;
  look.sortingOrder = 2;
  auto& looks = bullet.add<game::randomBossBullet>();
  for (std::string_view name : art::kBulletLooks) looks.Bullets.emplace_back(name);
  bullet.add<game::Projectile>();
  auto& box = bullet.add<eng::BoxCollider2D>();
  box.setSize(kBulletHitbox);
  box.setIsTrigger(true);
  layers::bullet(box);
  box.setEnabled(false);  // armed a second after it leaves

  // Its parts, in the order the bullet counts them: a warning glow, a trail, and the blade (child 2).
  eng::Object& glow = sprite(w, &bullet, "Glow", glm::vec3(0.f), "dot", glm::vec2(1.2f), kBulletLayer, 0);
  glow.get<eng::SpriteRenderer>()->color = {1.f, 0.25f, 0.2f, 0.35f};
  eng::Object& trail = w.create("Trail", &bullet);
  emitter(trail, {"spark", {1.f, 0.75f, 0.3f, 1.f}, 0.16f, 0.8f, 0.35f, 0.f, 18.f, 0, true});
  sprite(w, &bullet, "blade", glm::vec3(0.f), std::string(art::kBulletBlade), kBladeSize, kBulletLayer, 1);
  return bullet;
}

struct Shared {
  eng::Object* bullet;
  std::shared_ptr<eng::AnimatorController> frame, character, curtain, shockwave, aura;
};

eng::Object& buildBoss(eng::World& w, int index, const Shared& shared) {
  const Fighter& f = kFighters[index];
  const art::BossLook& look = art::kBossLooks[index];

  eng::Object& root = w.create("Boss" + std::to_string(index));
  root.setTag("BossParent");
  root.transform.setLocalPosition(kArenaCentre);
  auto& boss = root.add<game::Boss>();
  auto& motion = root.add<eng::Animator>();
  motion.controller = prowl(f);
  motion.speed = f.BossSpeed;
  motion.keepStateOnDisable = true;  // the first boss's tutorial pauses it; it goes on from where it stood
  auto& voice = root.add<eng::AudioSource>();
  voice.playOnAwake = false;

  boss.health = f.health;
  boss.spawnRate = f.spawnRate;
  boss.bulletSpeed = f.bulletSpeed;
  boss.BossSpeed = f.BossSpeed;
  boss.projectile = shared.bullet;
  boss.shootSound = clip("boss_shoot");
  boss.bossLaugh1 = clip("boss_laugh_1");
  boss.bossLaugh2 = clip("boss_laugh_2");
  boss.deathSound = clip("boss_die");
  boss.explosion = clip("boss_explosion");
  boss.bossHurt = clip("boss_hurt");

  // The arena stays where the camera looks while the boss prowls.
  const glm::vec3 screenCentre = -kArenaCentre;
  eng::Object& bg1 = sprite(w, &root, "bossBG1", screenCentre + glm::vec3(0, 0, 4), "bg_boss", kBackdropSize, kBackdropLayer);
  bg1.get<eng::SpriteRenderer>()->color = look.backdrop;
  eng::Object& bg2 =
      sprite(w, &root, "bossBG2", screenCentre + glm::vec3(0, 0, 4), "bg_boss_rage", kBackdropSize, kBackdropLayer);
  bg2.get<eng::SpriteRenderer>()->color = look.rageBackdrop;
  bg2.setActive(false);
  boss.bossBG1 = bg1;
  boss.bossBG2 = bg2;

  eng::Object& holder = w.create("bossHolder", &root);
  auto& frameAnim = holder.add<eng::Animator>();
  frameAnim.controller = shared.frame;
  boss.bossHolder = frameAnim;

  eng::Object& silhouette = sprite(w, &holder, "silhouette", glm::vec3(0.f), "boss_silhouette", kSilhouetteSize, kBossLayer, 0);
  silhouette.add<eng::Animator>().controller = shared.aura;
  silhouette.setActive(false);
  boss.silhouette = silhouette;

  eng::Object& body = sprite(w, &holder, "bossAnim", glm::vec3(0.f), std::string(look.body), art::kBossBodySize, kBossLayer, 1);
  auto& characterAnim = body.add<eng::Animator>();
  characterAnim.controller = shared.character;
  boss.bossAnim = characterAnim;
  auto& shatter = body.add<eng::SpriteShatter>();
  shatter.columns = 5;
  shatter.rows = 5;
  shatter.categoryBits = layers::kFragment;
  shatter.maskBits = layers::kFragment;
  boss.explode = shatter;
  // The grinding pose rings one of the hit sounds, a different one now and then.
  auto& clank = body.add<eng::AudioSource>();
  clank.playOnAwake = false;
  clank.volume = 0.7f;
  auto& hits = body.add<game::RandomBossHit>();
  for (const char* name : {"boss_hit", "boss_hit_1", "boss_hit_2"}) hits.CutSound.push_back(clip(name));

  const glm::vec3 faceAt(look.faceOffset, 0.f);
  eng::Object& face =
      sprite(w, &body, "expression", faceAt, std::string(art::kBossFaceNormal), look.faceSize, kBossLayer, 2);
  boss.expression = face;
  auto& faces = body.add<game::BossFace>();
  faces.face = *face.get<eng::SpriteRenderer>();
  faces.normal = art::kBossFaceNormal;
  faces.hit = art::kBossFaceHit;
  faces.angry = art::kBossFaceAngry;
  faces.dead = art::kBossFaceDead;

  eng::Object& muzzle = w.create("muzzle", &body);
  muzzle.transform.setLocalPosition(faceAt + glm::vec3(0.f, -look.faceSize.y * 0.3f, 0.f));
  boss.muzzle = muzzle;

  eng::Object& hitbox = w.create("Body", &body);
  hitbox.setTag("Boss");
  hitbox.transform.setLocalPosition({look.colliderOffset, 0.f});
  auto& circle = hitbox.add<eng::CircleCollider2D>();
  circle.setRadius(look.colliderRadius);
  layers::boss(circle);
  boss.col = circle;

  eng::Object& sparksObj = w.create("ps", &body);
  sparksObj.transform.setLocalPosition(
      {look.colliderOffset.x, look.colliderOffset.y - look.colliderRadius * 0.7f, 0.f});
  // Played while the blade grinds the body, and at the bottom of the prowl.
  emitter(sparksObj, {"spark", {1.f, 0.92f, 0.55f, 1.f}, 0.3f, 5.f, 0.45f, 9.f, 40.f, 0, true}).playOnAwake = false;
  boss.ps = sparksObj;

  eng::Object& blast = w.create("explodePS", &holder);
  // The fire of its rage bursting out, once each time it is shown.
  emitter(blast, {"debris", look.rageBackdrop, 0.4f, 9.f, 1.2f, 8.f, 0.f, 70}).duration = 0.2f;
  blast.setActive(false);
  boss.explodePS = blast;

  eng::Object& ring = sprite(w, &holder, "colliderExplode", glm::vec3(0.f), "boss_shockwave", kShockwaveSize, kEffectLayer);
  ring.add<eng::Animator>().controller = shared.shockwave;
  ring.add<eng::ExplosionOnShow>();
  ring.setActive(false);
  boss.colliderExplode = ring;

  eng::Object& victory = w.create("victoryText", &root);
  victory.transform.setLocalPosition(kVictoryAt - kArenaCentre);
  auto& cheer = victory.add<eng::TextMesh>();
  cheer.text = "BOSS DEFEATED!";
  cheer.fontSize = 1.3f;
  cheer.color = colors::berry;  // reads over the dark arena and, once it is gone, over the kitchen
  cheer.sortingLayer = kCurtainLayer + 1;
  victory.setActive(false);
  boss.victoryText = victory;

  eng::Object& drape = w.create("bossCurtain", &root);
  drape.transform.setLocalPosition(screenCentre);
  drape.add<eng::Animator>().controller = shared.curtain;
  sprite(w, &drape, "Left", {-kCurtainClosedX, 0.f, -1.f}, "boss_curtain_left", kCurtainSize, kCurtainLayer, 0);
  sprite(w, &drape, "Right", {kCurtainClosedX, 0.f, -1.f}, "boss_curtain_right", kCurtainSize, kCurtainLayer, 1);
  eng::Object& title = w.create("Title", &drape);
  title.transform.setLocalPosition({0.f, 1.f, -1.5f});
  auto& name = title.add<eng::TextMesh>();
  name.text = f.title;
  name.fontSize = 1.0f;
  name.color = {1.f, 0.9f, 0.55f, 1.f};
  name.sortingLayer = kCurtainLayer + 1;
  drape.setActive(false);
  boss.bossCurtain = drape;

  root.setActive(false);
  return root;
}

void buildHealthBar(eng::Object& canvas, game::Spawning& sp) {
  eng::Object& bar = group(canvas, "bossHealth", kHealthBar);
  image(bar, "Back", kHealthBar, "bar_back", colors::white).raycastTarget = false;
  auto& fill = image(bar, "innerImage", kHealthFill, "bar_fill", colors::berry);
  fill.raycastTarget = false;
  fill.fillMethod = eng::FillMethod::Horizontal;
  image(bar, "Icon", kHealthIcon, "boss_health_icon").raycastTarget = false;
  bar.add<game::displayBossHealth>().innerImage = fill;
  bar.setActive(false);
  sp.bossHealth = bar;
}

}  // namespace

void buildBosses(eng::World& w, eng::Object& canvas, game::Spawning& sp) {
  for (float x : {-kBoundX, kBoundX}) {
    eng::Object& bound = w.create(x < 0 ? "BoundLeft" : "BoundRight");
    bound.setTag(bound.name());
    bound.transform.setLocalPosition({x, 0.f, 0.f});
  }
  // The explosion that throws the pieces of a shattered boss about.
  w.create("ExplosionField").add<eng::ExplosionField>();

  const Shared shared{&bulletTemplate(w), frame(), character(), curtain(), shockwave(), aura()};
  for (int i = 0; i < int(std::size(kFighters)); ++i) sp.Bosses.emplace_back(buildBoss(w, i, shared));
  buildHealthBar(canvas, sp);
}

}  // namespace scenes
