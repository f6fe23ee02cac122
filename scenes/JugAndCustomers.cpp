#include "scenes/Layers.h"
#include "scenes/JugAndCustomers.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/core/Spawning.h"
#include "game/play/CharacterManager.h"
#include "game/play/JugFill.h"
#include "game/play/PlayerCollision.h"
#include "scenes/ArtCatalogue.h"
#include "scenes/Build.h"

namespace scenes {

namespace {

// The jug and the customers share the knife's neighbour layer; within it the juice goes over the
// jug's back, the highlight over the juice and the splash over everything.
constexpr int kJugLayer = 4;
constexpr int kOrderJuice = 1;
constexpr int kOrderFront = 2;
constexpr int kOrderSplash = 3;

constexpr int kCustomers = 4;
constexpr glm::vec2 kCustomerSize{2.f, 2.62f};
constexpr glm::vec2 kFaceSize{1.1f, 0.8f};
constexpr glm::vec3 kBubbleAt{-1.f, 1.75f, 0.f};  // over the shoulder on the jug's side, clear of the screen edge
constexpr glm::vec2 kBubbleSize{1.7f, 1.4f};
constexpr glm::vec3 kBubbleGlassAt{0.f, 0.1f, 0.f};
constexpr glm::vec2 kBubbleGlassSize{0.56f, 0.7f};
constexpr glm::vec3 kHandAt{-0.85f, -0.35f, 0.f};
constexpr glm::vec2 kHandGlassSize{0.48f, 0.6f};
// Fast enough that the walk out past the whole screen takes a few seconds, not twenty.
constexpr float kWalkSpeed = 3.f;

// The served glass stands on the counter right of the jug.
constexpr glm::vec3 kServedGlassAt{1.7f, -0.9f, 0.f};
constexpr glm::vec2 kGlassSize{0.8f, 1.f};
// The splash rises from the jug's mouth.
constexpr glm::vec3 kSplashAt{-0.1f, 1.15f, 0.f};  // the crown stands on the mouth
constexpr glm::vec2 kSplashSize{1.2f, 0.6f};
// Halves count as they fall over the rim, well before they reach the target: the left half's
// arrival takes the right one with it, and the right one trails a little.
constexpr glm::vec2 kMouthSize{2.4f, 3.6f};
constexpr glm::vec2 kMouthOffset{0.f, 0.3f};

// Counters under the word bar; the reward pop-up over the jug (the jug sits at the lower left).
constexpr Rect kScoreBoard{250, 1540, 380, 80};
constexpr Rect kJugBoard{830, 1540, 380, 80};
constexpr Rect kPopUp{270, 520, 360, 130};

eng::AnimTransition anyTo(std::string to, std::vector<eng::AnimCondition> when) {
  eng::AnimTransition t(std::string(eng::kAnyState), std::move(to), std::move(when));
  t.canTransitionToSelf = false;
  return t;
}

// Customers bob along while walking, breathe while waiting and hop while waving. "walk" wins over
// "idle1", and "idle1" over "wave": a customer who inherited "wave" from an earlier one still walks
// in and waits quietly, and waves only once served.
std::shared_ptr<const eng::AnimatorController> customerController() {
  static const auto c = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    for (const char* p : {"walk", "idle1", "wave"}) c->parameters.emplace_back(p, eng::AnimParamType::Bool);
    using K = eng::AnimKey;
    const glm::vec3 rest{0.f};
    c->states.push_back(eng::AnimState(
        "Idle", 2.0, true, {}, {},
        {{eng::AnimProperty::LocalPosition, {K(0, rest), K(1.0, glm::vec3(0.f, 0.04f, 0.f)), K(2.0, rest)}},
         {eng::AnimProperty::AngleZ, {K(0, 0.f)}}}));
    c->states.push_back(eng::AnimState(
        "Walk", 0.5, true, {}, {},
        {{eng::AnimProperty::LocalPosition, {K(0, rest), K(0.25, glm::vec3(0.f, 0.12f, 0.f)), K(0.5, rest)}},
         {eng::AnimProperty::AngleZ, {K(0, 2.f), K(0.25, -2.f), K(0.5, 2.f)}}}));
    c->states.push_back(eng::AnimState(
        "Wave", 0.6, true, {}, {},
        {{eng::AnimProperty::LocalPosition, {K(0, rest), K(0.3, glm::vec3(0.f, 0.25f, 0.f)), K(0.6, rest)}},
         {eng::AnimProperty::AngleZ, {K(0, 0.f), K(0.15, 6.f), K(0.45, -6.f), K(0.6, 0.f)}}}));
    c->transitions.push_back(anyTo("Walk", {eng::AnimCondition::isTrue("walk")}));
    c->transitions.push_back(anyTo("Idle", {eng::AnimCondition::isFalse("walk"), eng::AnimCondition::isTrue("idle1")}));
    c->transitions.push_back(anyTo("Wave", {eng::AnimCondition::isFalse("walk"), eng::AnimCondition::isFalse("idle1"),
                                            eng::AnimCondition::isTrue("wave")}));
    c->defaultState = "Idle";
    return c;
  }();
  return c;
}

// Each half makes the jug swell a little; a half in mid-swell starts it again.
std::shared_ptr<const eng::AnimatorController> jugController() {
  static const auto c = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->parameters.emplace_back("Pop", eng::AnimParamType::Trigger);
    using K = eng::AnimKey;
    c->states.push_back(eng::AnimState("Rest"));
    c->states.push_back(
        eng::AnimState("Pop", 0.15, false, "Rest", {},
                       {{eng::AnimProperty::LocalScale,
                         {K(0, glm::vec3(1.f)), K(0.07, glm::vec3(1.06f, 1.06f, 1.f)), K(0.15, glm::vec3(1.f))}}}));
    c->transitions.push_back(
        eng::AnimTransition(std::string(eng::kAnyState), "Pop", {eng::AnimCondition::trigger("Pop")}));
    c->defaultState = "Rest";
    return c;
  }();
  return c;
}

// The splash is drawn only while it plays: at rest it has no size.
std::shared_ptr<const eng::AnimatorController> splashController() {
  static const auto c = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->parameters.emplace_back("Splash", eng::AnimParamType::Trigger);
    using K = eng::AnimKey;
    c->states.push_back(
        eng::AnimState("Hidden", 1, false, {}, {}, {{eng::AnimProperty::LocalScale, {K(0, glm::vec3(0.f))}}}));
    c->states.push_back(eng::AnimState(
        "Splash", 0.3, false, "Hidden", {},
        {{eng::AnimProperty::LocalScale,
          {K(0, glm::vec3(0.2f, 0.2f, 1.f)), K(0.1, glm::vec3(1.f)), K(0.3, glm::vec3(0.f, 0.f, 1.f))}}}));
    c->transitions.push_back(
        eng::AnimTransition(std::string(eng::kAnyState), "Splash", {eng::AnimCondition::trigger("Splash")}));
    c->defaultState = "Hidden";
    return c;
  }();
  return c;
}

eng::AudioSource& quietSource(eng::World& w, eng::Object& parent, std::string name) {
  auto& s = w.create(std::move(name), &parent).add<eng::AudioSource>();
  s.playOnAwake = false;
  return s;
}

void buildJug(eng::World& w, game::JugFill& jf, eng::Object& jug) {
  const float band = (art::kJugInsideTop - art::kJugInsideBottom) / float(art::kJugLayers);
  const float x = (art::kJugInsideLeft + art::kJugInsideRight) * 0.5f;
  const float width = art::kJugInsideRight - art::kJugInsideLeft;
  // Each layer reaches half a band down and fades there over the one below it, so juice of
  // different fruit runs together instead of lying in hard stripes.
  const float reach = band * art::kJugLayerReach;
  for (int k = 0; k < art::kJugLayers; ++k) {
    const float y = art::kJugInsideBottom + (float(k) + 1.f) * band - reach * 0.5f;
    eng::Object& layer = sprite(w, &jug, "jug_layer_" + std::to_string(k), {x, y, 0.f}, "jug_layer", {width, reach},
                                kJugLayer, kOrderJuice);
    auto* r = layer.get<eng::SpriteRenderer>();
    r->color = {0, 0, 0, 0};  // an empty jug
    jf.sr.emplace_back(r);
  }
  sprite(w, &jug, "jug_front", glm::vec3(0.f), "jug_front", {2.4f, 3.f}, kJugLayer, kOrderFront);

  eng::Object& splash = sprite(w, &jug, "jugSplash", kSplashAt, "juice_splash", kSplashSize, kJugLayer, kOrderSplash);
  splash.transform.setLocalScale(glm::vec3(0.f));
  jf.jugSplash = splash.get<eng::SpriteRenderer>();
  auto& splashAnim = splash.add<eng::Animator>();
  splashAnim.controller = splashController();
  jf.splashAnim = splashAnim;

  auto& pop = jug.add<eng::Animator>();
  pop.controller = jugController();
  jf.jugAnim = pop;

  auto& mouth = jug.add<eng::BoxCollider2D>();
  mouth.setSize(kMouthSize);
  mouth.setOffset(kMouthOffset);
  mouth.setIsTrigger(true);
  layers::jug(mouth);

  eng::Object& served = sprite(w, &jug, "glassObj", kServedGlassAt, "glass", kGlassSize, kJugLayer, kOrderJuice);
  served.setActive(false);
  jf.glassObj = served;
  jf.glass = served.get<eng::SpriteRenderer>();
  jf.glasses = {"glass"};

  eng::Engine& e = eng::Engine::get();
  jf.glassSoundSource = quietSource(w, jug, "glassSoundSource");
  jf.glassSound = e.audio.clip("glass");
  jf.ASGoodwork = quietSource(w, jug, "ASGoodwork");
  jf.goodwork = {e.audio.clip("praise")};
}

struct Customer {
  eng::Object* bubble;
  eng::Object* bubbleGlass;
  eng::Object* handGlass;
};

Customer buildCustomer(eng::World& w, game::CharacterManager& cm, eng::Object& parent, int k) {
  const std::string art = "char_" + std::to_string(k);
  eng::Object& c = sprite(w, &parent, art, glm::vec3(0.f), art, kCustomerSize, kJugLayer, 0);
  c.setTag("char");
  auto& anim = c.add<eng::Animator>();
  anim.controller = customerController();
  // Hidden between turns, a customer must keep the parameters the manager gave everyone.
  anim.keepStateOnDisable = true;
  cm.Animators.emplace_back(anim);

  const glm::vec3 faceAt{art::kFaceOnCharacter, 0.f};
  auto face = [&](const char* name) -> eng::Object& {
    return sprite(w, &c, name, faceAt, name, kFaceSize, kJugLayer, 1);
  };
  cm.NormalFaces.emplace_back(face("face_neutral"));
  eng::Object& happy = face("face_happy");
  eng::Object& sad = face("face_sad");
  happy.setActive(false);
  sad.setActive(false);
  cm.HappyFaces.emplace_back(happy);
  cm.AngryFaces.emplace_back(sad);

  eng::Object& bubble = sprite(w, &c, "speech_bubble", kBubbleAt, "speech_bubble", kBubbleSize, kJugLayer, 2);
  eng::Object& wanted = sprite(w, &bubble, "glass", kBubbleGlassAt, "glass", kBubbleGlassSize, kJugLayer, 3);
  eng::Object& hand = sprite(w, &c, "glass_empty", kHandAt, "glass_empty", kHandGlassSize, kJugLayer, 1);
  c.setActive(false);
  return {&bubble, &wanted, &hand};
}

eng::Object& board(eng::Object& hud, const char* name, Rect r, const char* labelName, eng::Ref<eng::Label>& out) {
  eng::Object& b = group(hud, name, r);
  image(b, "Back", {r.w / 2, r.h / 2, r.w, r.h}, "bar_back", colors::white);
  out = label(b, labelName, {r.w / 2, r.h / 2, r.w - 30, r.h - 10}, "", 48, colors::white);
  return b;
}

eng::Object& popUpTemplate(eng::World& w) {
  eng::Object& t = w.createTemplate("CanvasObj");
  eng::rectOf(t).setRect(kPopUp.x, kPopUp.y, kPopUp.w, kPopUp.h);
  image(t, "Coin", {65, kPopUp.h / 2, 100, 100}, "coin", colors::white);
  std::string text = game::shortestDecimal(float(game::JugFill::kCoinsPerJug));
  text.insert(text.begin(), '+');
  auto& amount = label(t, "Amount", {230, kPopUp.h / 2, 240, 120}, std::move(text), 80, colors::sun);
  amount.bold = true;
  return t;
}

}  // namespace

JugAndCustomers buildJugAndCustomers(eng::World& w, game::GameManager& gm, eng::Object& canvas, eng::Object* bee) {
  JugAndCustomers out;
  eng::Log& log = eng::Engine::get().log;
  if (!gm.jug) {
    log.line("buildJugAndCustomers: the GameManager's jug must be set before the jug and customers");
    return out;
  }

  eng::Object& jugObj = *gm.jug;
  auto& jf = jugObj.add<game::JugFill>();
  out.jf = &jf;
  jf.gm = gm;
  buildJug(w, jf, jugObj);
  if (!bee && gm.sp) bee = gm.sp->BeeHurdle.get();
  jf.bee = bee;
  jf.cs = canvas;
  jf.CanvasObj = popUpTemplate(w);

  // The points are roots: the manager walks, and points under it would walk with it.
  eng::Object& characters = w.create("Characters");
  out.characters = &characters;
  auto& cm = characters.add<game::CharacterManager>();
  out.cm = &cm;
  cm.setEnabled(false);  // the spawn director enables it once play starts
  cm.speed = kWalkSpeed;
  cm.gm = gm;
  cm.jf = jf;
  jf.cm = cm;
  cm.startPoint1 = w.create("startPoint1");
  cm.startPoint2 = w.create("startPoint2");
  cm.endPoint = w.create("endPoint");

  std::vector<Customer> customers;
  for (int k = 0; k < kCustomers; ++k) customers.push_back(buildCustomer(w, cm, characters, k));
  // Serving hides the first ten glass objects: the bubbles and the empty glasses in hand come first,
  // and the glasses drawn in the bubbles, which go with their bubble anyway, last.
  for (const Customer& c : customers) cm.Glass.emplace_back(c.bubble);
  for (const Customer& c : customers) cm.Glass.emplace_back(c.handGlass);
  for (const Customer& c : customers) {
    cm.Glass.emplace_back(c.bubbleGlass);
    jf.sp_glass.emplace_back(c.bubbleGlass->get<eng::SpriteRenderer>());
  }

  eng::Object& hud = gm.HUDPanel ? *gm.HUDPanel : canvas;
  out.scoreBoard = &board(hud, "scoreBoard", kScoreBoard, "scoreText", jf.scoreText);
  out.jugBoard = &board(hud, "jugBoard", kJugBoard, "jugsText", jf.jugsText);

  if (gm.sp) {
    gm.sp->cm = cm;
    gm.sp->Characters = characters;
    gm.sp->jugBoard = *out.jugBoard;
    gm.sp->scoreBoard = *out.scoreBoard;
  }
  if (gm.pc) gm.pc->cm = cm;
  return out;
}

}  // namespace scenes
