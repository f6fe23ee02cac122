// Lookups by type remember their answer per component class: these are the cases where a
// remembered answer could be the wrong one.
#include <gtest/gtest.h>

#include <vector>

#include "support/EngineFixture.h"

namespace {

struct Shape : eng::Component {};  // shared by several classes, as colliders and graphics are
struct Box : eng::ComponentOf<Box, Shape> {};
struct Ball : eng::ComponentOf<Ball, Shape> {};
struct Clickable {  // an interface beside Component, reached by a cross cast
  virtual ~Clickable() = default;
  virtual int clicks() const = 0;
};
struct Button : eng::ComponentOf<Button>, Clickable {
  int clicks() const override { return 7; }
};
// Derives from a component without naming itself to ComponentOf: it has no class of its own.
struct BigBox : Box {
  int extra = 3;
};

using LookupTest = test::EngineFixture;

TEST_F(LookupTest, AnswersHoldPerClassWhicheverIsAskedFirst) {
  eng::Object& a = world().create("a");
  eng::Object& b = world().create("b");
  Box& box = a.add<Box>();
  Ball& ball = b.add<Ball>();
  Button& button = b.add<Button>();

  // Each pair asked twice: the second answer is the remembered one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a.get<Ball>(), nullptr);
    EXPECT_EQ(a.get<Box>(), &box);
    EXPECT_EQ(a.get<Shape>(), &box);
    EXPECT_EQ(b.get<Shape>(), &ball);
    EXPECT_EQ(b.get<Box>(), nullptr);
    EXPECT_EQ(a.get<Clickable>(), nullptr);
    ASSERT_EQ(b.get<Clickable>(), static_cast<Clickable*>(&button));
    EXPECT_EQ(b.get<Clickable>()->clicks(), 7);
    EXPECT_EQ(b.get<eng::Component>(), &ball);
  }

  std::vector<Shape*> shapes;
  world().create("c").add<Box>();
  for (eng::Object* root : world().roots()) root->getAllInChildren(shapes);
  EXPECT_EQ(shapes.size(), 3u);
}

TEST_F(LookupTest, ASubclassWithoutItsOwnClassIsNotTakenForItsBase) {
  eng::Object& plain = world().create("plain");
  eng::Object& big = world().create("big");
  plain.add<Box>();
  BigBox& bigBox = big.add<BigBox>();

  EXPECT_EQ(plain.get<BigBox>(), nullptr);
  ASSERT_EQ(big.get<BigBox>(), &bigBox);
  EXPECT_EQ(big.get<BigBox>()->extra, 3);
  EXPECT_EQ(big.get<Box>(), &bigBox);
  EXPECT_EQ(plain.get<BigBox>(), nullptr);
}

TEST_F(LookupTest, ADestroyedComponentIsNotFound) {
  eng::Object& a = world().create("a");
  Box& box = a.add<Box>();
  world().destroy(box);
  EXPECT_EQ(a.get<Box>(), nullptr);
  EXPECT_EQ(a.get<Shape>(), nullptr);
}

}  // namespace
