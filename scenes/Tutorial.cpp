#include "scenes/Tutorial.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/Spawning.h"
#include "game/core/TutorialController.h"
#include "game/play/FruitParent.h"
#include "game/play/Hurdles.h"
#include "scenes/ArtCatalogue.h"
#include "scenes/BossLooks.h"
#include "scenes/Build.h"
#include "scenes/Layers.h"
#include "scenes/PlayField.h"

namespace scenes {

namespace {

// --- the level: world units; the camera sees y from -10 to 10 and the knife spins at y -4.5 ---

// The row spells the game's name across the field. Seven fruit, so two cuts finish the step.
constexpr std::string_view kRow = "TAMBLOR";
// Narrow enough for the widest phones (about 4.5 units each side of the centre), wide enough that
// the blade never touches two neighbours at once.
constexpr float kRowSpacing = 1.3f;
// At the start speed of 1.5 units/s the row falls 5.25 units before the freeze: it stops half a
// unit above the knife's tip, where a short drag up reaches it.
constexpr float kRowStartY = 3.5f;
constexpr glm::vec3 kRowFruitScale{0.5f, 0.5f, 1.f};  // as the spawn director puts fruit out

// The tutorial hurdle comes in from just above the top edge in the knife's home lane. On top of
// the level's 1.5 units/s it drifts fast enough to reach the removal zone (about 23 units down)
// well inside its 10 seconds of life; a spawned hurdle would not.
constexpr glm::vec3 kHurdleEntry{0.f, 10.8f, 0.f};
constexpr float kHurdleDrift = 1.5f;
constexpr glm::vec2 kHurdleArt{2.6f, 1.2f};
constexpr glm::vec2 kHurdleHitbox{2.3f, 0.9f};  // a little inside the art, as the other hurdles
constexpr int kHazardLayer = 4;

// --- the interface: canvas units, 1080 x 1920 from the bottom left ---

// Tips sit between the word bar and the fruit row's starting place.
constexpr Rect kTip{540, 1455, 960, 210};
// The word tip leaves room above it for the hand that points at the word bar.
constexpr Rect kWordTip{540, 1280, 960, 210};
// The bee loops over the upper field, so its tip stands in the bottom strip, right of the jug,
// where the customers only come once normal play begins.
constexpr Rect kBeeTip{690, 170, 740, 210};
constexpr float kTipFont = 50;
constexpr Rect kProgressBar{540, 1810, 760, 110};  // around the HUD's level progress bar
constexpr Rect kWordBar{540, 1660, 1020, 150};     // around the word bar
constexpr eng::Color kGlow{1.f, 0.78f, 0.18f, 0.5f};
constexpr glm::vec2 kHandSize{160, 200};
// The knife spins at canvas (540, 528); the hand rests below and to its right, miming a drag.
constexpr glm::vec2 kHandAtKnife{650, 250};  // the wrist: bottom middle of the hand
constexpr glm::vec2 kProgressFingertip{560, 1772};
constexpr glm::vec2 kWordFingertip{540, 1588};

// The hand sways about its wrist as a finger dragging to and fro.
std::shared_ptr<eng::AnimatorController> swayController() {
  auto c = std::make_shared<eng::AnimatorController>();
  c->states.push_back(eng::AnimState("Sway", 1.2, true, {}, {},
                                     {{eng::AnimProperty::AngleZ, {{0, 0.f}, {0.3, 14.f}, {0.9, -14.f}, {1.2, 0.f}}}}));
  return c;
}

// The hand taps where it points.
std::shared_ptr<eng::AnimatorController> tapController() {
  auto c = std::make_shared<eng::AnimatorController>();
  c->states.push_back(
      eng::AnimState("Tap", 0.8, true, {}, {},
                     {{eng::AnimProperty::LocalScale,
                       {{0, glm::vec3(1.f)}, {0.4, glm::vec3(0.86f, 0.86f, 1.f)}, {0.8, glm::vec3(1.f)}}}}));
  return c;
}

// The word-bar highlight waits folded to nothing and unfolds from the left on "In".
std::shared_ptr<eng::AnimatorController> slideInController() {
  constexpr double kUnfold = 0.35;
  const glm::vec3 folded{0.f, 1.f, 1.f}, open{1.f};
  auto c = std::make_shared<eng::AnimatorController>();
  c->parameters.emplace_back("In", eng::AnimParamType::Bool);
  c->states.push_back(eng::AnimState("Out", 1, true, {}, {}, {{eng::AnimProperty::LocalScale, {{0, folded}}}}));
  c->states.push_back(
      eng::AnimState("In", kUnfold, false, {}, {}, {{eng::AnimProperty::LocalScale, {{0, folded}, {kUnfold, open}}}}));
  c->transitions.emplace_back("Out", "In", std::vector{eng::AnimCondition::isTrue("In")});
  c->transitions.emplace_back("In", "Out", std::vector{eng::AnimCondition::isFalse("In")});
  c->defaultState = "Out";
  return c;
}

// Nothing in the tutorial's interface takes a press: a drag that starts on a tip must still steer
// the knife.
eng::Image& picture(eng::Object& parent, std::string name, Rect r, std::string sprite,
                    eng::Color colour = colors::white) {
  eng::Image& img = image(parent, std::move(name), r, std::move(sprite), colour);
  img.raycastTarget = false;
  return img;
}

// A hand pinned by a point of its own (a fraction of its rectangle) to a canvas point; the
// parent must cover the whole canvas.
eng::Object& hand(eng::Object& parent, glm::vec2 pin, glm::vec2 at,
                  std::shared_ptr<const eng::AnimatorController> motion) {
  eng::Image& img = picture(parent, "Hand", {at.x, at.y, kHandSize.x, kHandSize.y}, "hand_pointer");
  eng::rectOf(img.object()).setAnchored({0.f, 0.f}, pin, at, kHandSize);
  img.object().add<eng::Animator>().controller = std::move(motion);
  return img.object();
}

glm::vec2 fingertipPivot() { return glm::vec2(0.5f) + art::kHandFingertip / kHandSize; }

// A tip: a board with its text over the whole canvas, hidden until its step.
eng::Object& tip(eng::Object& ui, const char* name, Rect where, const char* text) {
  eng::Object& t = group(ui, name);
  picture(t, "Board", where, "panel", colors::cream);
  label(t, "Text", {where.x, where.y, where.w - 70, where.h - 40}, text, kTipFont, colors::ink);
  t.setActive(false);
  return t;
}

eng::Object& tutorialHurdle(eng::World& w) {
  eng::Object& root = w.createTemplate("TutorialHurdle");
  root.add<game::Hurdles>().moveSpeed = kHurdleDrift;
  eng::Object& look = sprite(w, &root, "Art", glm::vec3(0.f), "hurdle_0", kHurdleArt, kHazardLayer);
  // The knife and the removal zone act on the grandparent of the tagged collider.
  eng::Object& hitbox = w.create("Hitbox", &look);
  hitbox.setTag("Hurdle");
  auto& box = hitbox.add<eng::BoxCollider2D>();
  box.setSize(kHurdleHitbox);
  box.setIsTrigger(true);
  layers::playThing(box);
  return root;
}

void buildRow(eng::World& w, eng::Object& tutorial, game::TutorialController& tc) {
  eng::Object& row = w.create("fruitParent", &tutorial);
  row.transform.setLocalPosition({0.f, kRowStartY, 0.f});
  tc.fruitParent = row;
  const float left = -kRowSpacing * float(kRow.size() - 1) / 2.f;
  for (size_t i = 0; i < kRow.size(); ++i) {
    eng::Object& fruit = w.instantiate(fruitTemplate(w, kRow[i]), &row);
    fruit.transform.setLocalPosition({left + kRowSpacing * float(i), 0.f, 0.f});
    fruit.transform.setLocalScale(kRowFruitScale);
    // The row waits for the player however long that takes.
    if (auto* fp = fruit.get<game::FruitParent>()) fp->tutWala = true;
  }
}

void buildTips(eng::Object& ui, game::TutorialController& tc) {
  eng::Object& t1 = tip(ui, "tt1", kTip, "Drag anywhere to steer the spinning knife. Slice the fruit!");
  hand(t1, {0.5f, 0.f}, kHandAtKnife, swayController());
  tc.tt1 = t1;

  eng::Object& t2 = tip(ui, "tt2", kTip, "Look out, a spiked log! Steer clear and let it roll past.");
  hand(t2, {0.5f, 0.f}, kHandAtKnife, swayController());
  tc.tt2 = t2;

  tc.tt3 = tip(ui, "tt3", kBeeTip, "A bee! While it buzzes your jug takes no juice. Cut it down!");

  eng::Object& t4 = tip(ui, "tt4", kTip, "Every fruit you slice fills this bar. Fill it up to finish the level!");
  hand(t4, fingertipPivot(), kProgressFingertip, tapController());
  tc.tt4 = t4;

  eng::Object& t5 =
      tip(ui, "tt5", kWordTip, "Slice the letters of this word to spell it and earn coins. Numbers pay coins too!");
  hand(t5, fingertipPivot(), kWordFingertip, tapController());
  tc.tt5 = t5;

  tc.tt6 = tip(ui, "tt6", kTip,
               "Every second level ends with a boss. Rest your blade on it to wear it down and dodge its shots!");
}

void buildHighlights(eng::Object& ui, game::TutorialController& tc) {
  eng::Image& progress = picture(ui, "Levelprogression", kProgressBar, "panel", kGlow);
  progress.object().setActive(false);
  tc.Levelprogression = progress.object();

  // Unfolds from its left edge, so its pivot is there.
  eng::Image& word = picture(ui, "wordprogression", kWordBar, "panel", kGlow);
  eng::rectOf(word.object())
      .setAnchored({0.f, 0.f}, {0.f, 0.5f}, {kWordBar.x - kWordBar.w / 2, kWordBar.y}, {kWordBar.w, kWordBar.h});
  word.object().transform.setLocalScale({0.f, 1.f, 1.f});
  word.object().add<eng::Animator>().controller = slideInController();
  tc.wordprogression = word.object();

  eng::Object& boss = group(ui, "comingBoss");
  // The first boss as it will show up: its body with its face laid over, at the table's placement.
  constexpr Rect kBossPicture{540, 1010, 420, 420};
  const art::BossLook& first = art::kBossLooks[0];
  const float perUnit = kBossPicture.w / art::kBossBodySize.x;
  picture(boss, "Boss", kBossPicture, std::string(first.body)).preserveAspect = true;
  picture(boss, "Face",
          {kBossPicture.x + first.faceOffset.x * perUnit, kBossPicture.y + first.faceOffset.y * perUnit,
           first.faceSize.x * perUnit, first.faceSize.y * perUnit},
          std::string(art::kBossFaceNormal));
  label(boss, "Text", {540, 745, 900, 120}, "BOSS AHEAD!", 96, colors::berry).bold = true;
  boss.setActive(false);
  tc.comingBoss = boss;

  eng::Object& ready = group(ui, "readyToGO");
  // Where the tips stood: the boss notice is still up below it.
  label(ready, "Text", {kTip.x, kTip.y, kTip.w, kTip.h + 40}, "YOU'RE READY. LET'S GO!", 96, colors::berry).bold = true;
  ready.setActive(false);
  tc.readyToGO = ready;
}

}  // namespace

void buildTutorial(eng::World& w, game::TutorialController& tc, game::GameManager& gm, eng::Object& tutorialsUI,
                   eng::Object* bee) {
  eng::Object& tutorial = tc.object();
  if (gm.sp && gm.sp->flow)
    tutorial.setParent(gm.sp->flow.get(), false);
  else
    eng::Engine::get().log.line("buildTutorial: the spawn director's flow is not set; build the play field first");

  tc.gm = gm;
  tc.gd = gm.gd;
  tc.beeHurdle = bee;
  tc.hurdle = tutorialHurdle(w);
  tc.hurdleTransfrom = kHurdleEntry;
  buildRow(w, tutorial, tc);
  buildTips(tutorialsUI, tc);
  buildHighlights(tutorialsUI, tc);
}

}  // namespace scenes
