#include "scenes/Layers.h"
#include "scenes/PlayField.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/core/Spawning.h"
#include "game/core/goDown.h"
#include "game/play/FruitParent.h"
#include "game/play/MyCollect.h"
#include "scenes/Build.h"
#include "scenes/WordList.h"

namespace scenes {

namespace {

// Layers among the sprites: the knife is on 5 and the jug on 4; the field's things pass under both.
constexpr int kFieldLayer = 3;
constexpr int kPopUpLayer = 8;

// The camera sees y from -10 to 10 and, on a phone, x from about -5.6 to 5.6. Things enter just
// above the top edge, so that the slowest level still brings a fruit down to the knife within its
// ten seconds of life.
constexpr float kEntryY = 10.8f;
constexpr float kFruitLanes[] = {-4.f, -2.f, 0.f, 2.f, 4.f};
constexpr float kHurdleLanes[] = {-3.f, 0.f, 3.f};
constexpr float kHalfBoundX = -5.2f;  // flying halves never leave the screen on the left

// A fruit template at scale 1; spawned fruit are halved.
constexpr glm::vec2 kFruitSize{2.4f, 2.4f};
constexpr float kHalfOffset = 0.6f;  // each half's centre from the fruit's

// The cut animation of each fruit kind, by its trigger.
constexpr std::string_view kCutTriggers[] = {
    "CutApple",  "CutOrange",     "CutKiwi",        "CutLemon",  "CutWatermelon",
    "CutPineapple", "CutGreenApple", "CutYellowApple", "CutBanana", "CutStrawberry",
};
constexpr double kSplitSeconds = 0.15;  // as long as the halves are pushed apart

// A half's animation: it springs away from the other half and tilts outwards, then holds still
// and leaves the rest of the flight to the cut's own steering (its last state has no tracks).
std::shared_ptr<const eng::AnimatorController> halfController(float side) {
  auto c = std::make_shared<eng::AnimatorController>();
  const glm::vec3 rest{side * kHalfOffset, 0.f, 0.f};
  const glm::vec3 apart{side * kHalfOffset * 2.f, -side * 0.3f, 0.f};
  c->states.push_back(eng::AnimState("Whole"));
  for (std::string_view trigger : kCutTriggers) {
    const std::string name(trigger);
    c->parameters.emplace_back(name, eng::AnimParamType::Trigger);
    std::vector<eng::AnimTrack> tracks = {
        {eng::AnimProperty::LocalPosition, {eng::AnimKey(0, rest), eng::AnimKey(kSplitSeconds, apart)}},
        {eng::AnimProperty::AngleZ, {eng::AnimKey(0, 0.f), eng::AnimKey(kSplitSeconds, -side * 30.f)}},
    };
    c->states.push_back(eng::AnimState(name, kSplitSeconds, false, "Apart", {}, std::move(tracks)));
    eng::AnimTransition t(std::string(eng::kAnyState), name, {eng::AnimCondition::trigger(name)});
    t.canTransitionToSelf = false;
    c->transitions.push_back(std::move(t));
  }
  c->states.push_back(eng::AnimState("Apart"));
  c->defaultState = "Whole";
  return c;
}

const std::shared_ptr<const eng::AnimatorController>& leftHalf() {
  static const auto c = halfController(-1.f);
  return c;
}
const std::shared_ptr<const eng::AnimatorController>& rightHalf() {
  static const auto c = halfController(1.f);
  return c;
}

eng::Object& half(eng::World& w, eng::Object& fruit, const char* name, float side,
                  const std::shared_ptr<const eng::AnimatorController>& controller) {
  eng::Object& h = sprite(w, &fruit, name, {side * kHalfOffset, 0.f, 0.f},
                          side < 0 ? "fruit_apple_half_l" : "fruit_apple_half_r", {kFruitSize.x / 2, kFruitSize.y},
                          kFieldLayer, 1);
  h.setTag("HalfCut");
  h.add<eng::Animator>().controller = controller;
  auto& box = h.add<eng::BoxCollider2D>();
  box.setSize({kFruitSize.x / 2, kFruitSize.y});
  box.setIsTrigger(true);  // halves pass into the jug; they knock nothing about on the way
  layers::half(box);
  box.setEnabled(false);  // the cut switches it on
  auto& body = h.add<eng::Rigidbody2D>();
  body.setGravityScale(0.f);  // the cut steers the halves to the jug; gravity would fight it
  h.setActive(false);
  return h;
}

std::vector<eng::ObjectRef> row(eng::World& w, const char* name, const float* lanes, size_t n, eng::Object*& parent) {
  eng::Object& p = w.create(name);
  p.transform.setLocalPosition({0.f, kEntryY, 0.f});
  parent = &p;
  std::vector<eng::ObjectRef> points;
  for (size_t i = 0; i < n; ++i) {
    eng::Object& pt = w.create("Point" + std::to_string(i), &p);
    pt.transform.setLocalPosition({lanes[i], 0.f, 0.f});
    points.emplace_back(pt);
  }
  return points;
}

}  // namespace

std::string fruitCharacters() {
  std::string letters;
  for (std::string_view word : kWords)
    for (char c : word)
      if (letters.find(c) == std::string::npos) letters += c;
  std::sort(letters.begin(), letters.end());
  return letters + "123456789";
}

eng::Object& fruitTemplate(eng::World& w, char c) {
  eng::Object& holder = w.createTemplate(std::string(1, c) + "_Fruit");
  auto& fp = holder.add<game::FruitParent>();
  fp.apple = "fruit_apple";
  fp.orange = "fruit_orange";
  fp.kiwi = "fruit_kiwi";
  fp.lemon = "fruit_lemon";
  fp.watermelon = "fruit_watermelon";
  fp.pineapple = "fruit_pineapple";
  // The green and the yellow kind are drawn as a grape and a peach.
  fp.greenApple = "fruit_grape";
  fp.yellowApple = "fruit_peach";
  fp.banana = "fruit_banana";
  fp.strawberry = "fruit_strawberry";

  // Child 0: the reward pop-up, shown only for digits.
  eng::Object& popUp = w.create("Reward", &holder);
  popUp.transform.setLocalPosition({0.f, kFruitSize.y * 0.7f, 0.f});
  auto& text = w.create("Text", &popUp).add<eng::TextMesh>();
  text.fontSize = 2.4f;
  text.color = colors::sun;
  text.sortingLayer = kPopUpLayer;
  text.keepUpright = true;
  auto& sparkle = w.create("Effect", &popUp).add<eng::ParticleSystem>();
  sparkle.startColor = colors::sun;
  sparkle.burst = 12;
  sparkle.emissionRate = 0.f;
  sparkle.duration = 0.2f;
  sparkle.startSize = 0.3f;
  sparkle.startSpeed = 3.f;
  sparkle.startLifetime = 0.6f;
  sparkle.gravity = 2.f;
  sparkle.sortingLayer = kPopUpLayer;
  popUp.setActive(false);

  // The fruit object: its picture and letter, the trigger the knife meets, and the cut.
  eng::Object& fruit = sprite(w, &holder, "Fruit", {0.f, 0.f, 0.f}, "fruit_apple", kFruitSize, kFieldLayer);
  fruit.setTag("Fruit");
  auto& letter = fruit.add<eng::TextMesh>();
  letter.text = std::string(1, c);
  letter.fontSize = 1.5f;
  letter.color = colors::white;
  letter.sortingLayer = kFieldLayer;
  letter.sortingOrder = 5;
  letter.keepUpright = true;
  auto& trigger = fruit.add<eng::CircleCollider2D>();
  trigger.setRadius(kFruitSize.x * 0.45f);
  trigger.setIsTrigger(true);
  layers::playThing(trigger);
  fruit.add<eng::Rigidbody2D>().setBodyType(eng::RigidbodyType2D::Kinematic);
  fruit.add<game::MyCollect>();
  half(w, fruit, "HalfL", -1.f, leftHalf());
  half(w, fruit, "HalfR", 1.f, rightHalf());
  return holder;
}

PlayField buildPlayField(eng::World& w, game::GameManager& gm, const HazardTemplates& hazards) {
  PlayField out;
  if (!gm.gd || !gm.sp) {
    eng::Engine::get().log.line("buildPlayField: the GameManager's gd and sp must be set before the play field");
    return out;
  }
  game::goDown& descent = *gm.gd;
  game::Spawning& sp = *gm.sp;
  descent.gm = gm;

  eng::Object& flow = w.create("flow", &descent.object());
  out.flow = &flow;
  sp.gm = gm;
  sp.flow = flow;

  for (char c : fruitCharacters()) sp.spawnObj.emplace_back(fruitTemplate(w, c));
  for (eng::Object* h : hazards.hurdles) sp.spawnObjHurdles.emplace_back(h);
  if (hazards.heart) sp.PowerUps.emplace_back(hazards.heart);
  if (hazards.bee) sp.BeeHurdle = hazards.bee;

  sp.spawnPoints = row(w, "SpawnPoints", kFruitLanes, std::size(kFruitLanes), out.spawnPoints);
  sp.spawnPoints2 = row(w, "SpawnPoints2", kHurdleLanes, std::size(kHurdleLanes), out.spawnPoints2);

  eng::Object& bound = w.create("FruitBound");
  bound.setTag("FruitBound");
  bound.transform.setLocalPosition({kHalfBoundX, 0.f, 0.f});
  out.fruitBound = &bound;

  sp.Player = gm.player;
  sp.jug = gm.jug;
  sp.bgMusic = gm.bgMusic;
  sp.wordsBoard = gm.wordsTextGO;
  sp.progression = gm.HUDPanel;
  return out;
}

void buildSpawnNotices(eng::Object& canvas, game::Spawning& sp) {
  eng::Object& ready = group(canvas, "getReadyText", {540, 1150, 900, 200});
  label(ready, "Text", {540, 1150, 900, 200}, "GET READY!", 110, colors::berry).bold = true;
  ready.setActive(false);
  sp.getReadyText = ready;

  // Gold on a dark board: bare, it was pale yellow on the pale kitchen wall.
  eng::Object& next = group(canvas, "BossWillBe", {540, 1300, 900, 160});
  image(next, "Board", {540, 1300, 860, 170}, "panel", colors::dim).raycastTarget = false;
  label(next, "Text", {540, 1300, 900, 160}, "NEXT LEVEL: BOSS!", 80, colors::sun).bold = true;
  next.setActive(false);
  sp.BossWillBe = next;

  // It shows over the boss's dark arena: light text on a dark board.
  eng::Object& tutorial = group(canvas, "bossTutorial", {540, 760, 940, 300});
  image(tutorial, "Board", {540, 760, 940, 300}, "panel", colors::dim).raycastTarget = false;
  label(tutorial, "Text", {540, 760, 860, 260}, "Rest the blade on the boss to hurt it. Dodge its shots!", 60,
        colors::white);
  tutorial.setActive(false);
  sp.bossTutorial = tutorial;
}

}  // namespace scenes
