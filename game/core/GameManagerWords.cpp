// The word puzzle of the game controller.
//
// Every fruit carries a letter or a digit. Cutting a fruit whose letter is still missing from the
// word hides that letter's slot in the word bar; the whole word shows a celebration, pays coins
// and moves on to the next word of the list. A digit pays its value in coins. The word and the
// letters collected live in class-level state, so they carry across reloads of the scene; only
// the word's index is stored, so a restart of the application begins the word afresh.
#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/core/Format.h"
#include "game/core/Visibility.h"
#include "game/core/Spawning.h"

namespace game {

namespace {

// Indices 0 to 47: the word list is meant to hold 48 words and the stored index never leaves them.
constexpr int kLastWord = 47;



}  // namespace

void GameManager::checkAlphabet(char c) {
  for (size_t i = 0; i < word.size() && i < wordText.size(); ++i) {
    if (word[i] != c || !wordText[i]) continue;
    eng::Object& slot = wordText[i]->object();
    // A letter collects one slot per cut: the second P of APPLE needs a second P.
    if (!slot.activeSelf()) continue;
    slot.setActive(false);
    Wordcompleted += c;
    if (wordsTextAnim) wordsTextAnim->setBool("In", true);
    invoke("Hiphop", 0.5);

    if (Wordcompleted.size() == word.size()) {
      show(wordCompletedPanel, true);
      // The new word's letters come from the start of its list.
      if (sp) sp->ranu = 0;
      invoke("showStars", 0.4);
      if (ad) ad->playOneShot(levelCompletedSound);
      invoke("wordCompleted", 3);
      // The bar stays up through the celebration and drops a second after the new word is in.
      cancelInvoke("Hiphop");
      invoke("Hiphop", 4);
    }
    return;
  }

  // Not a missing letter: a digit pays its value; anything else (a letter already collected
  // included) pays nothing.
  tempNo = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
  if (tempNo > 0) {
    dudu = tempNo;
    invoke("Addnow", 1);
  }
}

void GameManager::Addnow() {
  eng::Engine::get().settings.addIntSaturating("coins", dudu);
  rewardSoFar += float(dudu);
}

void GameManager::Hiphop() {
  if (wordsTextAnim) wordsTextAnim->setBool("In", false);
}

void GameManager::showStars() {
  show(stars1, true);
  invoke("s2", 0.2);
  score += 20;
}

void GameManager::s2() {
  show(stars2, true);
  invoke("s3", 1);
  score += 20;
}

void GameManager::s3() {
  show(stars1, false);
  show(stars2, false);
}

void GameManager::wordCompleted() {
  auto& prefs = eng::Engine::get().settings;
  show(wordCompletedPanel, false);
  prefs.addIntSaturating("coins", 10);
  rewardSoFar += 10.f;

  // A list shorter than 48 words wraps at its own end rather than reading past it.
  int nextWord = wordNumberFromList + 1;
  if (nextWord > kLastWord || size_t(nextWord) >= allWords.size()) nextWord = 0;
  prefs.setInt("WordNo", nextWord);
  wordNumberFromList = nextWord;
  word = size_t(nextWord) < allWords.size() ? upper(allWords[size_t(nextWord)]) : std::string();
  Wordcompleted.clear();

  for (auto* slots : {&wordText, &wordText2})
    for (auto& slot : *slots)
      if (slot) slot->text.clear();
  // Slots past the new word's end keep whether they were shown; they are empty now either way.
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string letter(1, word[i]);
    if (i < wordText.size() && wordText[i]) {
      wordText[i]->object().setActive(true);
      wordText[i]->text = letter;
    }
    if (i < wordText2.size() && wordText2[i]) wordText2[i]->text = letter;
  }
  if (sp) sp->delayedCheck2();
}

}  // namespace game
