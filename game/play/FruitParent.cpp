#include "game/play/FruitParent.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
// Uncut fruit that nobody removed are gone after this long.
constexpr double kLifetime = 10;
// The pop-up stays this long after the report, and so does its holder.
constexpr double kPopUpSeconds = 1;
// The effect under the pop-up is left in the world to finish its particles; it goes after this.
constexpr double kEffectSeconds = 2;

constexpr eng::Color kAppleJuice{1, 1, 0.5f, 1};
constexpr eng::Color kOrangeJuice{1, 0.65f, 0, 1};
constexpr eng::Color kGreenJuice{0, 1, 0, 1};
constexpr eng::Color kYellowJuice{1, 235.f / 255.f, 4.f / 255.f, 1};
constexpr eng::Color kRedJuice{1, 0, 0, 1};
}  // namespace

std::span<const eng::Operation> FruitParent::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&FruitParent::DestroySelf>("DestroySelf")};
  return ops;
}

void FruitParent::start() {
  eng::Engine& e = eng::Engine::get();
  if (eng::Object* o = e.world.findWithTag("GameManager")) gm = o->get<GameManager>();
  name = object().name();
  nameOfAlphabet = name.empty() ? 0 : name[0];
  if (!tutWala) e.world.destroy(object(), kLifetime);

  chooseKind(e.random.range(0, kKinds));
  for (eng::Object* child : object().children())
    if (child->compareTag("Fruit"))
      if (auto* sr = child->get<eng::SpriteRenderer>()) sr->sprite = passImage;
}

void FruitParent::chooseKind(int kind) {
  struct Kind {
    const std::string FruitParent::*picture;
    const char* trigger;
    eng::Color juice;
  };
  static const Kind kinds[kKinds] = {
      {&FruitParent::apple, "CutApple", kAppleJuice},
      {&FruitParent::orange, "CutOrange", kOrangeJuice},
      {&FruitParent::kiwi, "CutKiwi", kGreenJuice},
      {&FruitParent::lemon, "CutLemon", kYellowJuice},
      {&FruitParent::watermelon, "CutWatermelon", kRedJuice},
      {&FruitParent::pineapple, "CutPineapple", kOrangeJuice},
      {&FruitParent::greenApple, "CutGreenApple", kGreenJuice},
      {&FruitParent::yellowApple, "CutYellowApple", kYellowJuice},
      {&FruitParent::banana, "CutBanana", kYellowJuice},
      {&FruitParent::strawberry, "CutStrawberry", kRedJuice},
  };
  index = kind;
  const Kind& k = kinds[kind];
  passImage = this->*k.picture;
  passString = k.trigger;
  passColour = k.juice;
}

void FruitParent::update() {
  // Down to the pop-up alone: the fruit object went when its left half reached the jug.
  if (object().children().size() != 1 || once) return;
  // What is left should stay where the fruit was cut, not scroll away with the level.
  object().setParent(nullptr, true);
  once = true;
  if (gm) gm->checkAlphabet(nameOfAlphabet);

  eng::Object& popUp = *object().children()[0];
  eng::TextMesh* text = nullptr;
  if (!popUp.children().empty()) text = popUp.children()[0]->get<eng::TextMesh>();
  if (GameManager::tempNo <= 0) {
    if (text) text->text.clear();
  } else {
    if (text) {
      // Built in place: `"+" + std::to_string(n)` trips a false -Wrestrict in GCC 12's optimiser.
      text->text = std::to_string(GameManager::tempNo);
      text->text.insert(0, 1, '+');
    }
    popUp.setActive(true);
    if (popUp.children().size() > 1) {
      eng::Object& effect = *popUp.children()[1];
      effect.setParent(nullptr, true);
      eng::Engine::get().world.destroy(effect, kEffectSeconds);
    }
    GameManager::tempNo = 0;
  }
  invoke("DestroySelf", kPopUpSeconds);
}

void FruitParent::DestroySelf() {
  if (!object().children().empty()) object().children()[0]->setActive(false);
  eng::Engine::get().world.destroy(object());
}

}  // namespace game
