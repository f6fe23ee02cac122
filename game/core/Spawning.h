#pragma once
// The spawn director: decides what enters the level and when. Activating its object starts it.
//
// Fruit come in turns on one self re-arming delayed call whose period shrinks as the descent
// speeds up (4 / current speed): two plain fruit, then one fruit bearing a letter of the current
// word, with a hurdle after every `difficultyHurdles` plain fruit. Power-ups and the bee keep
// their own repeating timers. Everything spawned is copied from a template at a spawn point and
// moved under `flow`, which rides down with the scrolling container. When the jug reports the
// level's goal, the director runs the end of the level: on odd levels a plain completion, on even
// levels it clears the field away and brings the boss in.
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Object;
class ParticleSystem;
}  // namespace eng

namespace game {

class GameManager;

class Spawning : public eng::ComponentOf<Spawning> {
public:
  // --- scene data ---
  std::vector<eng::ObjectRef> spawnObj;         // fruit templates; a name's first character is its letter or digit
  std::vector<eng::ObjectRef> spawnObjHurdles;  // hurdle and bomb templates
  std::vector<eng::ObjectRef> PowerUps;         // power-up templates
  std::vector<eng::ObjectRef> spawnPoints;      // where fruit and power-ups appear
  std::vector<eng::ObjectRef> spawnPoints2;     // where hurdles appear
  eng::ObjectRef flow;                          // everything spawned goes under it and scrolls with the level
  std::vector<eng::ObjectRef> Bosses;           // entry k: the boss of level 2k + 2
  eng::ObjectRef BeeHurdle;                     // the one bee; activating it sends it in
  eng::ObjectRef getReadyText, BossWillBe, bossTutorial, bossHealth, Characters, Player, jug, bgMusic, jugBoard,
      scoreBoard, progression, wordsBoard, tableBoard;
  eng::Ref<eng::ParticleSystem> ps;  // stopped when the boss arrives
  eng::Ref<GameManager> gm;
  // The customer manager: enabled shortly after start, walked out at completion.
  eng::Ref<eng::Component> cm;

  // --- run-time state ---
  int count = 0;              // plain fruit since the last hurdle
  int chancecount = 0;        // plain fruit since the last letter fruit
  int difficultyHurdles = 100;  // plain fruit between hurdles; the level table overrides it
  std::vector<int> numbers;   // the letter list: indices into spawnObj, one per letter of the word
  int ranu = 0;               // cursor into numbers for the next letter fruit
  std::string Wordd;
  std::vector<char> wordtochar;
  float beeDifficultySpawn = 0.f;  // bee period, seconds
  float SpawntimeNew = 0.f;        // current fruit period, seconds
  bool showBoss = false;           // this level ends with a boss
  bool onceCompleted = false;
  // From the boss's arrival until a spawn director is next enabled; the screen-bounds clamp reads it.
  static inline bool bossHere = false;

  // --- lifecycle ---
  void onEnable() override;

  // --- operations ---
  void delayedCheck();
  void delayedCheck2();  // a new word was taken: rebuild the letter list
  void checkWord();
  void mustCheck();
  void InvokeFruits();
  void InvokePowerups();
  void InvokeBeeHurdle();
  void invokeChar();
  void Delayedcomplete();
  void Cleaner1();
  void Cleaner();
  void BossSpawner();
  void PlayerSpawner();
  void bossTutStart();
  void bossTutoDone();
  void ComingSoonBoss();
  void ComingSoonBossDisable();
  void LevelCompletedSimple();

  std::span<const eng::Operation> operations() const override;

private:
  void buildLetterList();
  void completeLevel();
  eng::Object* spawn(const std::vector<eng::ObjectRef>& templates, const std::vector<eng::ObjectRef>& points,
                     const char* what, int templateIndex = -1, const glm::vec3* scale = nullptr);
  void showBossObject(eng::Object& boss);
  void fault(const std::string& what);

  eng::ObjectRef tutorialBoss_;  // the boss shown by the first-boss rule, paused for its tutorial
  std::vector<std::string> faults_;
};

}  // namespace game
