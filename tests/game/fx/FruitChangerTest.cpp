/*
 * Checks that FruitChanger picks one model for a whole group, hangs a copy of it under every fruit
 * and switches off the fruit's own renderer, cutting and collider. Groups are dressed when a build
 * ends or when a template is copied, and are destroyed twelve seconds later. The model list has to
 * be filled in before the component wakes, which decides how each test creates its group.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/fx/FruitChanger.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

// Stands in for the second game's fruit-cutting component, found by its type name.
struct FruitCut : eng::ComponentOf<FruitCut> {};

struct FruitChangerTest : EngineFixture {
  std::vector<eng::ObjectRef> models;

  void SetUp() override {
    for (const char* name : {"modelApple", "modelKiwi", "modelLemon"}) {
      eng::Object& t = world().createTemplate(name);
      // The child lets the tests tell a copy of the whole model tree from a copy of its root
      // alone.
      world().create("peel", &t);
      models.emplace_back(t);
    }
  }

  // A group of plain fruit: each with its quad, its cutting and its collider.
  eng::Object& group(eng::Object* parent = nullptr, int fruit = 3) {
    eng::Object& g = world().create("formation", parent);
    for (int i = 0; i < fruit; ++i) {
      eng::Object& f = world().create("fruit" + std::to_string(i), &g);
      f.add<eng::MeshRenderer>();
      f.add<FruitCut>();
      f.add<eng::CircleCollider2D>();
    }
    return g;
  }
  // The list is assigned after add(), so call this only during a build or on a template, where the
  // component is not awake yet.
  void dress(eng::Object& g) { g.add<game::FruitChanger>().AllFruits = models; }
};

void expectDressedAlike(const eng::Object& g) {
  std::set<std::string> looks;
  for (const eng::Object* f : g.children()) {
    SCOPED_TRACE(f->name());
    // Stops this helper before children()[0] is read from a fruit that got no model.
    ASSERT_EQ(f->children().size(), 1u);
    looks.insert(f->children()[0]->name());
    EXPECT_EQ(f->children()[0]->children().size(), 1u);  // the model's own tree came along
    EXPECT_FALSE(f->get<eng::MeshRenderer>()->enabled());
    EXPECT_FALSE(f->get<FruitCut>()->enabled());
    EXPECT_FALSE(f->get<eng::CircleCollider2D>()->enabled());
  }
  // The set drops repeated names, so a single entry means that all the fruit drew the same model.
  EXPECT_EQ(looks.size(), 1u);
}

TEST_F(FruitChangerTest, EveryFruitOfTheGroupTakesTheSameModelAndStopsBeingCuttable) {
  world().beginBuild();
  eng::Object& g = group();
  dress(g);
  world().endBuild();
  expectDressedAlike(g);
}

TEST_F(FruitChangerTest, AFormationCopiedFromATemplateDuringPlayIsDressedAtOnce) {
  eng::Object& formation = world().createTemplate("formationTemplate");
  // The component sits on the group inside the template, so the copy's first child is the group to
  // inspect.
  dress(group(&formation));
  frame();
  eng::Object& copy = world().instantiate(formation);
  // No frame runs after instantiate(), so the dressing must have happened within that call.
  expectDressedAlike(*copy.children()[0]);
}

TEST_F(FruitChangerTest, ModelsAreDrawnUniformly) {
  std::map<std::string, int> drawn;
  for (int i = 0; i < 300; ++i) {
    world().beginBuild();
    eng::Object& g = group(nullptr, 1);
    dress(g);
    world().endBuild();
    ++drawn[g.children()[0]->children()[0]->name()];
    world().destroy(g);
  }
  ASSERT_EQ(drawn.size(), 3u);
  // Each model is expected 100 times in 300 draws with a standard deviation of about 8, so the
  // limits lie more than three deviations away and chance failures are rare.
  for (const auto& [name, count] : drawn) {
    SCOPED_TRACE(name);
    EXPECT_GT(count, 70);
    EXPECT_LT(count, 130);
  }
}

TEST_F(FruitChangerTest, TheGroupGoesTwelveSecondsAfterCreation) {
  struct Row {
    const char* name;
    std::vector<eng::ObjectRef> models;
  };
  // The second row shows that a group with an empty model list is still removed on time.
  const Row rows[] = {{"dressed", models}, {"no models to dress it in", {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double created = engine.time.time;
    world().beginBuild();
    eng::Object& g = group();
    g.add<game::FruitChanger>().AllFruits = row.models;
    world().endBuild();
    // The reference can be asked whether the group still exists, which g cannot once the group is
    // destroyed.
    const eng::ObjectRef ref = g;
    while (engine.time.time < created + 11.95) frame();
    EXPECT_TRUE(ref.isValid());
    while (engine.time.time < created + 12.05) frame();
    EXPECT_FALSE(ref.isValid());
  }
  EXPECT_TRUE(engine.log.contains("fill AllFruits"));
}

}  // namespace
