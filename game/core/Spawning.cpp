#include "game/core/Spawning.h"
#include "game/core/Visibility.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "game/core/GameManager.h"
#include "game/core/goDown.h"

// The customer queue is built alongside; until its header is in the tree the walk-out at the end
// of a level has nobody to send away.
#if __has_include("game/play/CharacterManager.h")
#include "game/play/CharacterManager.h"
#define TAMBLOR_HAVE_CUSTOMERS 1
#endif

namespace game {

namespace {


// Fruit are spawned at half their template's size, flat in z like everything on the field.
constexpr glm::vec3 kFruitScale{0.5f, 0.5f, 0.f};
// One fruit turn per this many world units of descent, so fruit keep their spacing on the level
// as it speeds up.
constexpr float kUnitsPerTurn = 4.f;

int level() { return eng::Engine::get().settings.getInt("Level"); }

// Plain fruit between hurdles at a level; none for levels of 0 or below (the scene value stands).
int hurdleGap(int level) {
  if (level <= 0) return -1;
  if (level == 1) return 100;  // the first level is a warm-up: practically no hurdles
  if (level == 2) return 5;
  if (level <= 5) return 4;
  if (level <= 9) return 3;
  return 2;
}

}  // namespace

std::span<const eng::Operation> Spawning::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&Spawning::delayedCheck>("delayedCheck"),
      eng::op<&Spawning::delayedCheck2>("delayedCheck2"),
      eng::op<&Spawning::checkWord>("checkWord"),
      eng::op<&Spawning::mustCheck>("mustCheck"),
      eng::op<&Spawning::InvokeFruits>("InvokeFruits"),
      eng::op<&Spawning::InvokePowerups>("InvokePowerups"),
      eng::op<&Spawning::InvokeBeeHurdle>("InvokeBeeHurdle"),
      eng::op<&Spawning::invokeChar>("invokeChar"),
      eng::op<&Spawning::Delayedcomplete>("Delayedcomplete"),
      eng::op<&Spawning::Cleaner1>("Cleaner1"),
      eng::op<&Spawning::Cleaner>("Cleaner"),
      eng::op<&Spawning::BossSpawner>("BossSpawner"),
      eng::op<&Spawning::PlayerSpawner>("PlayerSpawner"),
      eng::op<&Spawning::bossTutStart>("bossTutStart"),
      eng::op<&Spawning::bossTutoDone>("bossTutoDone"),
      eng::op<&Spawning::ComingSoonBoss>("ComingSoonBoss"),
      eng::op<&Spawning::ComingSoonBossDisable>("ComingSoonBossDisable"),
      eng::op<&Spawning::LevelCompletedSimple>("LevelCompletedSimple"),
  };
  return ops;
}

// A fault of the scene data is said once per director, not once per turn.
void Spawning::fault(const std::string& what) {
  if (std::find(faults_.begin(), faults_.end(), what) != faults_.end()) return;
  faults_.push_back(what);
  eng::Engine::get().log.line("Spawning on '" + object().name() + "': " + what);
}

// ---------------------------------------------------------------------------------------------
// Start

void Spawning::onEnable() {
  bossHere = false;
  invoke("delayedCheck", 0.1);
}

void Spawning::delayedCheck() {
  checkWord();
  buildLetterList();
  if (gm) beeDifficultySpawn = gm->beeDifficulty;
  else fault("gm is not set; set it to the GameManager so spawning can read the level's state");
  invoke("InvokeFruits", 2);
  invokeRepeating("InvokePowerups", 10.3, 20.8);
  invokeRepeating("InvokeBeeHurdle", beeDifficultySpawn, beeDifficultySpawn);
  invoke("invokeChar", 1);
  const int lv = level();
  showBoss = lv % 2 == 0;
  if (const int gap = hurdleGap(lv); gap > 0) difficultyHurdles = gap;
}

void Spawning::delayedCheck2() {
  checkWord();
  buildLetterList();
}

void Spawning::checkWord() {
  Wordd = GameManager::word;
  wordtochar.assign(Wordd.begin(), Wordd.end());
}

void Spawning::mustCheck() { checkWord(); }

// A template whose letter occurs twice in the word is listed twice, so its fruit come twice as
// often in letter turns.
void Spawning::buildLetterList() {
  numbers.clear();
  for (size_t i = 0; i < spawnObj.size(); ++i) {
    const eng::Object* t = spawnObj[i].get();
    if (!t || t->name().empty()) continue;
    for (char c : wordtochar)
      if (t->name()[0] == c) numbers.push_back(int(i));
  }
}

// ---------------------------------------------------------------------------------------------
// Turns

// Copies a template (a random one, or the one given) at a random point, as a child of the point
// first so that it takes the point's place (and the given local scale there), then under `flow`
// keeping where it is.
eng::Object* Spawning::spawn(const std::vector<eng::ObjectRef>& templates, const std::vector<eng::ObjectRef>& points,
                             const char* what, int templateIndex, const glm::vec3* scale) {
  eng::Engine& e = eng::Engine::get();
  if (templates.empty() || points.empty()) {
    fault(std::string("no ") + what + " templates or spawn points; fill the lists in the scene");
    return nullptr;
  }
  if (templateIndex < 0) templateIndex = e.random.range(0, int(templates.size()));
  eng::Object* source = size_t(templateIndex) < templates.size() ? templates[size_t(templateIndex)].get() : nullptr;
  eng::Object* point = points[size_t(e.random.range(0, int(points.size())))].get();
  if (!source || !point) return nullptr;
  eng::Object& copy = e.world.instantiate(*source, point);
  if (scale) copy.transform.setLocalScale(*scale);
  if (flow) copy.setParent(flow.get(), true);
  else fault("flow is not set; spawned objects will not scroll with the level");
  return &copy;
}

void Spawning::InvokeFruits() {
  const bool completed = gm && gm->gameCompleted;
  const bool failed = gm && gm->gameFailed;
  if (completed || failed) {
    if (completed && !onceCompleted) completeLevel();
  } else if (count == difficultyHurdles) {
    spawn(spawnObjHurdles, spawnPoints2, "hurdle");
    count = 0;
  } else if (chancecount == 2) {
    // A letter turn. A cursor left past the end by a shorter new word starts the list again.
    int index = -1;
    if (!numbers.empty()) {
      if (ranu < 0 || size_t(ranu) >= numbers.size() || !spawnObj[size_t(numbers[size_t(ranu)])]) ranu = 0;
      index = numbers[size_t(ranu)];
      ranu = size_t(ranu) + 1 >= numbers.size() ? 0 : ranu + 1;
    } else {
      // No template bears a letter of this word: the turn still brings a fruit, any fruit, so the
      // rhythm of the level stays the same.
      fault("no fruit template bears a letter of '" + Wordd + "'; add templates for every letter of the word list");
    }
    spawn(spawnObj, spawnPoints, "fruit", index, &kFruitScale);
    chancecount = 0;
  } else {
    spawn(spawnObj, spawnPoints, "fruit", -1, &kFruitScale);
    ++count;
    ++chancecount;
  }

  // A stopped or unset descent would make the period infinite and end spawning for good; such a
  // level spawns at the start speed's pace instead.
  const float speed = goDown::SgmSpeed > 0.f ? goDown::SgmSpeed : goDown::kStartSpeed;
  SpawntimeNew = kUnitsPerTurn / speed;
  invoke("InvokeFruits", SpawntimeNew);
}

void Spawning::InvokePowerups() { spawn(PowerUps, spawnPoints, "power-up"); }

void Spawning::InvokeBeeHurdle() {
  if (!BeeHurdle || BeeHurdle->activeSelf()) return;
  if (gm && (gm->gameCompleted || gm->gameFailed || gm->gamePaused)) return;
  BeeHurdle->setActive(true);
}

void Spawning::invokeChar() {
  if (cm) cm->setEnabled(true);
}

void Spawning::Delayedcomplete() { show(Characters, false); }

// ---------------------------------------------------------------------------------------------
// End of the level

void Spawning::completeLevel() {
  // The turn that runs this still re-arms itself afterwards; those later turns find the level
  // completed and do nothing.
  cancelInvoke("InvokeFruits");
  cancelInvoke("InvokeBeeHurdle");

#ifdef TAMBLOR_HAVE_CUSTOMERS
  if (auto* customers = dynamic_cast<CharacterManager*>(cm.get())) {
    customers->moveOutwards = true;
    customers->playWalkingAnimation();
  }
#endif
  invoke("Delayedcomplete", 2);

  if (showBoss) {
    showBoss = false;
    show(getReadyText, true);
    invoke("Cleaner1", 4);
    invoke("Cleaner", 6);
    invoke("BossSpawner", 7);
    invoke("PlayerSpawner", 13);
  } else {
    invoke("ComingSoonBoss", 0.1);
    invoke("ComingSoonBossDisable", 7);
    invoke("LevelCompletedSimple", 5);
  }
  onceCompleted = true;
}

void Spawning::Cleaner1() { show(getReadyText, true); }

void Spawning::Cleaner() {
  show(flow, false);
  if (!spawnPoints.empty() && spawnPoints[0] && spawnPoints[0]->parent()) spawnPoints[0]->parent()->setActive(false);
  for (const eng::ObjectRef* o : {&jug, &bgMusic, &jugBoard, &scoreBoard, &progression, &wordsBoard, &tableBoard})
    show(*o, false);
  if (ps) ps->stop();
  if (Player)
    if (auto* capsule = Player->get<eng::CapsuleCollider2D>()) capsule->setEnabled(false);
}

void Spawning::BossSpawner() {
  bossHere = true;
  show(getReadyText, false);
  eng::Engine& e = eng::Engine::get();
  // An empty entry is no boss: the random pick is among the bosses that are there.
  std::vector<eng::Object*> present;
  for (const eng::ObjectRef& b : Bosses)
    if (b) present.push_back(b.get());
  auto randomBoss = [&]() -> eng::Object* {
    return present.empty() ? nullptr : present[size_t(e.random.range(0, int(present.size())))];
  };

  const int lv = level();
  eng::Object* boss = nullptr;
  if (lv >= 21) {
    boss = randomBoss();
  } else if (!e.settings.hasKey("firstBoss") && !Bosses.empty() && Bosses[0]) {
    // The first boss of an install is always the first one, and it pauses for its tutorial.
    e.settings.setInt("firstBoss", 1);
    tutorialBoss_ = Bosses[0];
    invoke("bossTutStart", 6);
    showBossObject(*Bosses[0]);
    return;
  } else {
    // Levels below 2 have no boss of their own, like an empty entry: any boss will do.
    const int index = lv / 2 - 1;
    if (index >= 0 && size_t(index) < Bosses.size()) boss = Bosses[size_t(index)].get();
    if (!boss) boss = randomBoss();
  }
  if (!boss) {
    // A boss level with no boss to fight still ends: as a plain level does, with nothing left on
    // the cleared field that waits for a boss.
    fault("Bosses holds no boss for level " + std::to_string(lv) + "; the level completes without one");
    cancelInvoke("PlayerSpawner");
    LevelCompletedSimple();
    return;
  }
  showBossObject(*boss);
}

// Showing the boss object is what brings it in: its own start-up runs the fight from there, and
// its death completes the level.
void Spawning::showBossObject(eng::Object& boss) { boss.setActive(true); }

void Spawning::PlayerSpawner() {
  if (Player) {
    Player->transform.setPosition(glm::vec3(0.f));
    if (auto* capsule = Player->get<eng::CapsuleCollider2D>()) capsule->setEnabled(true);
  }
  show(bossHealth, true);
}

void Spawning::bossTutStart() {
  if (tutorialBoss_)
    if (auto* anim = tutorialBoss_->get<eng::Animator>()) anim->setEnabled(false);
  show(bossTutorial, true);
  invoke("bossTutoDone", 2);
}

void Spawning::bossTutoDone() {
  if (tutorialBoss_)
    if (auto* anim = tutorialBoss_->get<eng::Animator>()) anim->setEnabled(true);
  show(bossTutorial, false);
}

void Spawning::ComingSoonBoss() { show(BossWillBe, true); }

void Spawning::ComingSoonBossDisable() { show(BossWillBe, false); }

void Spawning::LevelCompletedSimple() {
  if (!gm) return;
  // Completion belongs to the controller's level outcome; it is reached by its operation name so
  // this director needs no more of the controller than its flags.
  if (const eng::Operation* op = eng::findOperation(gm->operations(), "Levelcompleted"); op && op->call) {
    op->call(*gm);
  } else {
    fault("GameManager lists no operation 'Levelcompleted'; the level cannot complete");
  }
}

}  // namespace game
