#pragma once
// The holder of one fruit on the level: a small tree whose child 0 is the reward pop-up (a text
// and an effect below it) and whose other child is the fruit object tagged "Fruit".
//
// On creation it picks one of ten fruit kinds (picture, juice colour, the name of the halves' cut
// animation) and reads the character the fruit carries from its own name: spawned copies are
// named after their template, and a template's name begins with its letter or digit. Once the
// fruit object is gone (its halves have reached the jug) it reports the character to the word
// puzzle, pops up the coins a digit pays, and removes itself a second later.
#include <span>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/play/JuiceColour.h"

namespace game {

class GameManager;

class FruitParent : public eng::ComponentOf<FruitParent>, public JuiceColour {
public:
  static constexpr int kKinds = 10;

  // --- scene data: the whole-fruit pictures of the ten kinds ---
  std::string apple, orange, kiwi, lemon, watermelon, pineapple, greenApple, yellowApple, banana, strawberry;
  bool tutWala = false;  // tutorial fruit never time out

  // --- run-time state ---
  int index = 0;           // the kind, 0 to 9
  std::string passImage;   // the kind's picture
  std::string passString;  // the trigger of the halves' cut animation
  eng::Color passColour{1, 1, 1, 1};  // juice colour: the knife's spray and the jug's layers
  std::string name;        // the holder's name, read on creation
  char nameOfAlphabet = 0;  // the letter or digit the fruit carries
  eng::Ref<GameManager> gm;
  bool once = false;       // reported

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void DestroySelf();
  eng::Color juiceColour() const override { return passColour; }

  std::span<const eng::Operation> operations() const override;

private:
  void chooseKind(int kind);
};

}  // namespace game
