#include "scenes/Layers.h"
#include "scenes/KnifeAndHazards.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialController.h"
#include "game/fx/AliBoundariesOrthographic.h"
#include "game/play/Hurdles.h"
#include "game/play/KnifeDrag.h"
#include "game/play/PlayerCollision.h"
#include "game/play/RemoveFruits.h"
#include "game/play/stopAndPlayDeath.h"
#include "game/ui/Store.h"
#include "scenes/Build.h"

namespace scenes {

namespace {

// --- the knife ---
constexpr float kStartingHealth = 80.f;
constexpr float kBossDamageRate = 0.25f;   // seconds between damage ticks while resting on a boss
constexpr float kFallingKnifeSpeed = 9.f;  // world units per second, the death effect's fall
constexpr int kKnifeLayer = 5;
constexpr Rect kHealthBack{540, 1745, 420, 40};
constexpr Rect kHealthFill{540, 1745, 404, 26};

// --- hazards and pick-ups ---
constexpr float kHurdleDrift = 0.6f;  // world units per second on top of the level's descent
constexpr int kHazardLayer = 4;
struct HurdleArt {
  const char* sprite;
  glm::vec2 size;    // world units, the art's own proportions
  glm::vec2 hitbox;  // a little inside the art, so a graze at the rim forgives
};
constexpr HurdleArt kHurdles[] = {
    {"hurdle_0", {2.6f, 1.2f}, {2.3f, 0.9f}},
    {"hurdle_1", {1.5f, 1.5f}, {1.2f, 1.2f}},
    {"hurdle_2", {1.5f, 1.3f}, {1.2f, 1.0f}},
};
constexpr HurdleArt kBomb{"bomb", {1.3f, 1.5f}, {1.0f, 1.1f}};
constexpr HurdleArt kHeart{"heart", {1.1f, 1.0f}, {1.0f, 0.9f}};

// --- the bee ---
constexpr glm::vec2 kBeeSize{1.2f, 1.0f};
constexpr glm::vec2 kBeeWingSize{0.6f, 0.5f};
constexpr glm::vec2 kBeeHitbox{1.0f, 0.8f};
constexpr double kBeeLap = 6.0;  // seconds for one loop of its flight over the upper field
constexpr double kBeeFall = 1.2;
constexpr Rect kBeeHint{540, 1250, 720, 190};

// --- the removal zone: below the bottom edge, wide enough for anything that scrolls ---
constexpr glm::vec3 kRemovalZoneAt{0.f, -14.f, 0.f};
constexpr glm::vec2 kRemovalZoneSize{40.f, 2.f};

// --- backdrop shake ---
constexpr float kShakeAmplitude = 0.12f;  // world units
constexpr double kShakePeriod = 0.1;

eng::ClipHandle clip(const char* name) { return eng::Engine::get().audio.clip(name); }

eng::ParticleSystem& particles(eng::Object& o, eng::Color colour, int burst, bool looping) {
  auto& ps = o.add<eng::ParticleSystem>();
  ps.startColor = colour;
  ps.burst = burst;
  ps.looping = looping;
  ps.playOnAwake = !looping;
  ps.startSize = 0.22f;
  ps.startSpeed = 3.5f;
  ps.startLifetime = 0.6f;
  ps.emissionRate = looping ? 45.f : 0.f;
  ps.duration = looping ? 1.f : 0.2f;
  return ps;
}

// A still pose and a jitter about it, switched by the bool "shake".
std::shared_ptr<eng::AnimatorController> shakeController(glm::vec3 rest) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->parameters.emplace_back("shake", eng::AnimParamType::Bool);
  const glm::vec3 dx{kShakeAmplitude, 0.f, 0.f}, dy{0.f, kShakeAmplitude, 0.f};
  c->states.push_back(eng::AnimState("Still", 1, true, {}, {}, {{eng::AnimProperty::LocalPosition, {{0, rest}}}}));
  c->states.push_back(eng::AnimState("Shake", kShakePeriod, true, {}, {},
                                     {{eng::AnimProperty::LocalPosition,
                                       {{0, rest},
                                        {kShakePeriod * 0.25, rest + dx + dy},
                                        {kShakePeriod * 0.5, rest - dx},
                                        {kShakePeriod * 0.75, rest + dx - dy},
                                        {kShakePeriod, rest}}}}));
  c->transitions.emplace_back("Still", "Shake", std::vector{eng::AnimCondition::isTrue("shake")});
  c->transitions.emplace_back("Shake", "Still", std::vector{eng::AnimCondition::isFalse("shake")});
  c->defaultState = "Still";
  return c;
}

// The bee loops over the upper field until "die" is set, then tumbles; entering the fall is its
// death hook.
std::shared_ptr<eng::AnimatorController> beeController() {
  auto c = std::make_shared<eng::AnimatorController>();
  c->parameters.emplace_back("die", eng::AnimParamType::Bool);
  const double q = kBeeLap / 4;
  // Flying also restores the pose the fall left, for the bee's next visit.
  c->states.push_back(eng::AnimState("Fly", kBeeLap, true, {}, {},
                                     {{eng::AnimProperty::LocalPosition,
                                       {{0, glm::vec3(-3.5f, 4.f, 0.f)},
                                        {q, glm::vec3(3.f, 6.f, 0.f)},
                                        {2 * q, glm::vec3(3.5f, 1.5f, 0.f)},
                                        {3 * q, glm::vec3(-2.5f, -0.5f, 0.f)},
                                        {kBeeLap, glm::vec3(-3.5f, 4.f, 0.f)}}},
                                      {eng::AnimProperty::LocalScale, {{0, glm::vec3(1.f)}}},
                                      {eng::AnimProperty::AngleZ, {{0, 0.f}}}}));
  c->states.push_back(
      eng::AnimState("Die", kBeeFall, false, {}, {eng::AnimEvent(0, "playNow")},
                     {{eng::AnimProperty::AngleZ, {{0, 0.f}, {kBeeFall, 200.f}}},
                      {eng::AnimProperty::LocalScale, {{0, glm::vec3(1.f)}, {kBeeFall, glm::vec3(0.f)}}}}));
  c->transitions.emplace_back("Fly", "Die", std::vector{eng::AnimCondition::isTrue("die")});
  c->transitions.emplace_back("Die", "Fly", std::vector{eng::AnimCondition::isFalse("die")});
  c->defaultState = "Fly";
  return c;
}

// The shape every hazard and pick-up shares: a root that goes away, its art, and the tagged
// collider two levels down.
eng::Object& hazard(eng::World& w, const std::string& name, const HurdleArt& art, const char* tag, float drift) {
  eng::Object& r = w.createTemplate(name);
  if (drift > 0.f) r.add<game::Hurdles>().moveSpeed = drift;
  eng::Object& look = sprite(w, &r, "Art", glm::vec3(0.f), art.sprite, art.size, kHazardLayer);
  eng::Object& hitbox = w.create("Hitbox", &look);
  hitbox.setTag(tag);
  auto& box = hitbox.add<eng::BoxCollider2D>();
  box.setSize(art.hitbox);
  box.setIsTrigger(true);
  layers::playThing(box);
  return r;
}

}  // namespace

KnifeParts buildKnife(eng::World& w, eng::Object& player, game::GameManager& gm, eng::Object& hud,
                      eng::Object* background, game::TutorialController* tc) {
  KnifeParts parts;
  auto* pc = player.get<game::PlayerCollision>();
  if (!pc) pc = &player.add<game::PlayerCollision>();
  parts.pc = pc;
  pc->playerHealth = kStartingHealth;
  pc->bossDamageRate = kBossDamageRate;
  pc->tc = tc;

  // The boss's body is solid and must meet the knife as a collision; everything else the knife
  // meets is a trigger and still arrives as a trigger contact.
  if (auto* capsule = player.get<eng::CapsuleCollider2D>()) {
    capsule->setIsTrigger(false);
    layers::knife(*capsule);
  }
  // Moved by its transform (the drag), yet it must meet colliders that have no body of their own.
  auto* body = player.get<eng::Rigidbody2D>();
  if (!body) body = &player.add<eng::Rigidbody2D>();
  body->setBodyType(eng::RigidbodyType2D::Kinematic);

  // The blade's art moves onto the spinning part.
  std::string art = "knife_0";
  glm::vec2 artSize{0.9f, 3.6f};
  if (auto* own = player.get<eng::SpriteRenderer>()) {
    art = own->sprite;
    artSize = own->size;
    own->setEnabled(false);
  }
  eng::Object& base = w.create("playerBase", &player);
  auto& spin = base.add<eng::AudioSource>();
  spin.clip = clip("knife_spin");
  spin.loop = true;
  spin.volume = 0.5f;
  pc->playerBase = base;
  eng::Object& blade = sprite(w, &base, "knifeImage", glm::vec3(0.f), art, artSize, kKnifeLayer);
  pc->knifeImage = blade;
  parts.playerBase = &base;
  parts.knifeImage = &blade;

  auto& cutSource = player.add<eng::AudioSource>();
  cutSource.playOnAwake = false;
  for (const char* name : {"cut_0", "cut_1", "cut_2"}) pc->CutSound.push_back(clip(name));
  pc->adPowerUpTaken = clip("powerup");

  eng::Object& spray = w.create("fruitCutPS", &player);
  pc->fruitCutPS = particles(spray, {1.f, 0.6f, 0.2f, 1.f}, 0, true);

  eng::Object& splash = w.createTemplate("splashBG");
  particles(splash, {1.f, 0.55f, 0.2f, 0.25f}, 14, false);
  pc->splashBG = splash;

  eng::Object& boom = w.create("Boom", &player);
  auto& blast = particles(boom, {1.f, 0.45f, 0.1f, 1.f}, 40, false);
  blast.startSpeed = 6.f;
  blast.startSize = 0.35f;
  boom.setActive(false);
  pc->Boom = boom;

  eng::Object& falling = sprite(w, &player, "goDownObj", glm::vec3(0.f), art, artSize, kKnifeLayer);
  falling.add<game::Hurdles>().moveSpeed = kFallingKnifeSpeed;
  falling.setActive(false);
  pc->goDownObj = falling;
  parts.goDownObj = &falling;

  if (gm.st) {
    gm.st->selectedKnife = blade;
    gm.st->selectedKnifeGoDown = falling;
  }

  // Drawn only: a drag that starts on the bar still steers the knife.
  image(hud, "healthBack", kHealthBack, "bar_back", colors::white).raycastTarget = false;
  auto& bar = image(hud, "healthbar", kHealthFill, "bar_fill", colors::berry);
  bar.raycastTarget = false;
  bar.fillMethod = eng::FillMethod::Horizontal;
  pc->healthbar = bar;

  if (background) {
    auto* anim = background->get<eng::Animator>();
    if (!anim) {
      anim = &background->add<eng::Animator>();
      anim->controller = shakeController(background->transform.localPosition());
    }
    pc->BGAnimator = *anim;
  }

  player.add<game::KnifeDrag>();
  // The blade spins, so what must stay on screen is the square it sweeps, not the upright
  // blade: an undrawn picture of that size is what the clamp measures.
  auto& clamp = player.add<game::AliBoundariesOrthographic>();
  clamp.MainCamera = eng::Camera::main();
  const float sweep = std::max(artSize.x, artSize.y);
  clamp.sp = *sprite(w, &player, "spinReach", glm::vec3(0.f), "", glm::vec2(sweep), kKnifeLayer)
                  .get<eng::SpriteRenderer>();
  return parts;
}

HazardTemplates buildHazardTemplates(eng::World& w, eng::Object& canvas, game::TutorialController* tc) {
  HazardTemplates t;
  int i = 0;
  for (const HurdleArt& art : kHurdles)
    t.hurdles.push_back(&hazard(w, "Hurdle" + std::to_string(i++), art, "Hurdle", kHurdleDrift));
  t.bomb = &hazard(w, "HurdleBomb", kBomb, "HurdleBomb", kHurdleDrift);
  t.hurdles.push_back(t.bomb);
  t.heart = &hazard(w, "PowerupHeart", kHeart, "PowerupHeart", 0.f);

  // The bee: root (animator, buzz, death hook) > body > wing and hitbox.
  eng::Object& bee = w.create("BeeHurdle");
  auto& anim = bee.add<eng::Animator>();
  anim.controller = beeController();
  auto& buzz = bee.add<eng::AudioSource>();
  buzz.clip = clip("bee_buzz");
  buzz.loop = true;
  buzz.volume = 0.7f;
  auto& death = bee.add<game::stopAndPlayDeath>();
  death.animBee = anim;
  death.deathSound = clip("bee_death");
  death.tc = tc;
  eng::Object& body = sprite(w, &bee, "Body", glm::vec3(0.f), "bee", kBeeSize, kHazardLayer, 1);
  sprite(w, &body, "Wing", {0.1f, 0.45f, 0.f}, "bee_wing", kBeeWingSize, kHazardLayer, 2);
  eng::Object& hitbox = w.create("Hitbox", &body);
  hitbox.setTag("Bee");
  auto& box = hitbox.add<eng::BoxCollider2D>();
  box.setSize(kBeeHitbox);
  box.setIsTrigger(true);
  layers::playThing(box);
  box.setEnabled(false);  // armed a moment after the bee flies in
  death.bxc = box;
  // On a dark board like the game's other notices: bare pink text was lost on the wall and the fruit.
  eng::Object& hint = group(canvas, "beeTut", kBeeHint);
  image(hint, "Board", kBeeHint, "panel", colors::dim).raycastTarget = false;
  label(hint, "Title", {kBeeHint.x, kBeeHint.y + 32, kBeeHint.w - 60, 80}, "CUT THE BEE!", 70, colors::sun).bold = true;
  label(hint, "Text", {kBeeHint.x, kBeeHint.y - 40, kBeeHint.w - 60, 60}, "IT STEALS YOUR JUICE", 46, colors::white);
  hint.setActive(false);
  death.beeTut = hint;
  bee.setActive(false);
  t.bee = &bee;

  eng::Object& zone = w.create("RemoveFruits");
  zone.transform.setLocalPosition(kRemovalZoneAt);
  zone.add<eng::Rigidbody2D>().setBodyType(eng::RigidbodyType2D::Kinematic);
  auto& area = zone.add<eng::BoxCollider2D>();
  area.setSize(kRemovalZoneSize);
  area.setIsTrigger(true);
  layers::zone(area);
  zone.add<game::RemoveFruits>().tc = tc;
  t.removalZone = &zone;
  return t;
}

}  // namespace scenes
