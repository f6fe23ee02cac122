/*
 * Plays the real main scene through GameManager::checkAlphabet and reads the results from the word
 * bar's slots, the saved prefs and GameManager's static fields. A test starts on a chosen word,
 * feeds in cut characters, then runs frames until the game's delayed effects are due. Letters hide
 * matching slots, digits pay coins, and a finished word sets off a timed celebration that ends
 * with the next word on the bar. The prefs and statics carry state between steps, so baselines are
 * read just before the action they measure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Label.h"
#include "game/core/Spawning.h"
#include "scenes/WordList.h"
#include "support/GameFixture.h"

namespace {

// The real main scene, for a returning player: the word bar shows word `wordNo` of the list.
struct WordPuzzleTest : test::GameFixture {
  // The prefs are written before startGame() so that the scene comes up with them. The bar's
  // controller can be attached only afterwards, because wordsTextAnim is reached through the
  // running scene's manager.
  void start(int wordNo = 0) {
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("privacyPolicy", 1);
    prefs().setInt("tutMode", 0);
    prefs().setInt("Level", 1);
    prefs().setInt("WordNo", wordNo);
    startGame();
    // The word bar's rise and fall is its animator's "In".
    auto bar = std::make_shared<eng::AnimatorController>();
    bar->parameters.emplace_back("In", eng::AnimParamType::Bool);
    bar->states.emplace_back("Idle");
    gm().wordsTextAnim->controller = bar;
  }
  bool shown(int slot) { return obj("Canvas/wordsTextGO/wordText/Slot" + std::to_string(slot)).activeSelf(); }
  // Lists the inactive slots in ascending order, one digit each, whatever order they were cut in:
  // with A and both Ps of APPLE collected it gives "012". An empty result means that all ten slots
  // are active, even those past the end of the word.
  std::string hidden() {
    std::string out;
    for (int i = 0; i < 10; ++i)
      if (!shown(i)) out += char('0' + i);
    return out;
  }
  // Blank slots become dots, so the text also checks that nothing is left over behind a short
  // word: APPLE on ten slots reads "APPLE.....".
  std::string bar(const std::vector<eng::Ref<eng::Label>>& slots) {
    std::string out;
    for (auto& s : slots) out += s->text.empty() ? "." : s->text;
    return out;
  }
  int coins() { return prefs().getInt("coins"); }
  // The small tolerance keeps rounding in the summed frame times from adding an extra frame. The
  // deadline is in game time, so with a time scale of zero the loop would not end.
  void runFor(double seconds) {
    const double until = engine.time.time + seconds;
    while (engine.time.time + 1e-9 < until) frame();
  }
};

TEST_F(WordPuzzleTest, EachCutCollectsOneMissingSlotSoARepeatedLetterNeedsTwoCuts) {
  start();  // APPLE
  struct Row {
    char cut;
    std::string hidden;
    std::string collected;
  };
  const std::vector<Row> rows = {
      {'P', "1", "P"}, {'P', "12", "PP"}, {'P', "12", "PP"},  // a third P finds nothing missing
      {'A', "012", "PPA"}, {'Q', "012", "PPA"},
  };
  const int before = coins();
  for (const Row& row : rows) {
    // The trace is built before the cut, so it names the letters collected up to then.
    SCOPED_TRACE(std::string(1, row.cut) + " after " + game::GameManager::Wordcompleted);
    gm().checkAlphabet(row.cut);
    EXPECT_EQ(hidden(), row.hidden);
    EXPECT_EQ(game::GameManager::Wordcompleted, row.collected);
    EXPECT_EQ(game::GameManager::tempNo, 0);
  }
  // Longer than the one second a digit takes to pay, so a late payment for a letter would show up
  // here.
  runFor(1.5);
  EXPECT_EQ(coins(), before) << "letters pay nothing";
  EXPECT_EQ(bar(gm().wordText2), "APPLE.....") << "the second layer keeps every letter";
}

TEST_F(WordPuzzleTest, ADigitPaysItsValueOneSecondLater) {
  struct Row {
    char cut;
    int value;
  };
  for (const Row& row : std::vector<Row>{{'7', 7}, {'1', 1}, {'0', 0}}) {
    SCOPED_TRACE(row.cut);
    // Each digit gets a fresh start, and the baselines are read after it. rewardSoFar is static,
    // so only its change is compared.
    start();
    const int before = coins();
    const float rewardBefore = game::GameManager::rewardSoFar;
    gm().checkAlphabet(row.cut);
    EXPECT_EQ(game::GameManager::tempNo, row.value);
    // A digit is not part of the word, so no slot may disappear.
    EXPECT_EQ(hidden(), "");
    runFor(0.95);
    EXPECT_EQ(coins(), before);
    runFor(0.1);
    EXPECT_EQ(coins(), before + row.value);
    EXPECT_FLOAT_EQ(game::GameManager::rewardSoFar, rewardBefore + float(row.value));
  }
}

TEST_F(WordPuzzleTest, CompletingAWordCelebratesPaysAndMovesOnToTheNextWord) {
  start();  // APPLE, then MANGO
  // Fills slots 0 to 3 and leaves only the E missing, so the next cut is the one that completes
  // the word.
  for (char c : std::string("APPL")) gm().checkAlphabet(c);
  runFor(1.0);  // the bar has settled after the last letters
  const int coinsBefore = coins();
  const int scoreBefore = gm().score;
  // Both stars are switched off by hand so that their appearance in the table can only come from
  // the celebration.
  gm().stars1->setActive(false);
  gm().stars2->setActive(false);
  gm().checkAlphabet('E');
  // No frame has run since the cut, so this is the moment of completion, and the table's times
  // count from it.
  const double t0 = engine.time.time;

  struct Row {
    double at;
    bool panel, star1, star2, in;
    const char* word;  // on the bar
    // Both paid and score are totals since the baseline, not the change from the row before.
    int paid;
    int score;
  };
  // The times come in pairs just before and just after an event: first star at 0.4 s, second at
  // 0.6 s, stars off at 1.6 s, panel closed with the new word and coins at 3 s, bar lowered at 4
  // s. Each star adds 20 to the score.
  const std::vector<Row> rows = {
      {0.00, true, false, false, true, "APPLE", 0, 0},   {0.38, true, false, false, true, "APPLE", 0, 0},
      {0.42, true, true, false, true, "APPLE", 0, 20},   {0.58, true, true, false, true, "APPLE", 0, 20},
      {0.62, true, true, true, true, "APPLE", 0, 40},    {1.58, true, true, true, true, "APPLE", 0, 40},
      {1.62, true, false, false, true, "APPLE", 0, 40},  {2.98, true, false, false, true, "APPLE", 0, 40},
      {3.02, false, false, false, true, "MANGO", 10, 40}, {3.98, false, false, false, true, "MANGO", 10, 40},
      {4.02, false, false, false, false, "MANGO", 10, 40},
  };
  // Waits are measured from t0 rather than from the previous row, so frame overshoot does not add
  // up along the table.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    while (engine.time.time + 1e-9 < t0 + row.at) frame();
    EXPECT_EQ(obj("Canvas/wordCompletedPanel").activeSelf(), row.panel);
    EXPECT_EQ(gm().stars1->activeSelf(), row.star1);
    EXPECT_EQ(gm().stars2->activeSelf(), row.star2);
    EXPECT_EQ(gm().wordsTextAnim->getBool("In"), row.in);
    EXPECT_EQ(bar(gm().wordText), std::string(row.word) + ".....");
    EXPECT_EQ(coins(), coinsBefore + row.paid);
    EXPECT_EQ(gm().score, scoreBefore + row.score);
  }
  EXPECT_EQ(hidden(), "") << "the new word's slots are all shown";
  EXPECT_EQ(game::GameManager::word, "MANGO");
  EXPECT_EQ(game::GameManager::Wordcompleted, "");
  EXPECT_EQ(prefs().getInt("WordNo"), 1);
  EXPECT_EQ(gm().sp->Wordd, "MANGO") << "the spawn director deals letters of the new word";
}

TEST_F(WordPuzzleTest, TheLastWordOfTheListIsFollowedByTheFirst) {
  start(47);
  ASSERT_EQ(game::GameManager::word, std::string(scenes::kWords[47]));
  // Cutting the word's own characters in order gives a repeated letter as many cuts as it has
  // slots.
  for (char c : game::GameManager::word) gm().checkAlphabet(c);
  // Just past the three seconds after which the next word replaces the finished one.
  runFor(3.05);
  EXPECT_EQ(prefs().getInt("WordNo"), 0);
  EXPECT_EQ(gm().wordNumberFromList, 0);
  EXPECT_EQ(game::GameManager::word, "APPLE");
  EXPECT_EQ(bar(gm().wordText), "APPLE.....");
  EXPECT_EQ(bar(gm().wordText2), "APPLE.....");
}

TEST_F(WordPuzzleTest, CollectedLettersSurviveAReloadAndTheWordGoesOnFromThere) {
  start();  // APPLE
  gm().checkAlphabet('A');
  gm().checkAlphabet('P');
  game::GameManager::next = true;
  reload();
  // A and the first P were cut, so slots 0 and 1 come back hidden while the bar still holds the
  // whole word. The next P must then take slot 2.
  EXPECT_EQ(hidden(), "01");
  EXPECT_EQ(bar(gm().wordText), "APPLE.....");
  gm().checkAlphabet('P');
  EXPECT_EQ(hidden(), "012");
  EXPECT_EQ(game::GameManager::Wordcompleted, "APP");
}

}  // namespace
