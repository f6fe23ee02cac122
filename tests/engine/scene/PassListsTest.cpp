// The frame passes' lists are kept per root, and per child of an object with many children, and
// rebuilt only where something changed: after every kind of change, each pass must still visit
// exactly the live, enabled components, in hierarchy order across all roots, changed ones and
// untouched ones alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

struct Tick : eng::ComponentOf<Tick> {
  std::vector<std::string>* out = nullptr;
  void update() override { out->push_back(object().name()); }
  void lateUpdate() override { out->push_back(object().name() + "'"); }
};

struct PassListsTest : test::EngineFixture {
  std::vector<std::string> seen;

  eng::Object& make(const std::string& name, eng::Object* parent = nullptr) {
    eng::Object& o = world().create(name, parent);
    o.add<Tick>().out = &seen;
    return o;
  }
  // One frame's updates, without the late ones.
  std::vector<std::string> updates() {
    seen.clear();
    frame();
    std::vector<std::string> out;
    for (const std::string& s : seen)
      if (s.back() != '\'') out.push_back(s);
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(PassListsTest, EveryChangeShowsInTheNextPassInHierarchyOrder) {
  eng::Object& a = make("a");
  eng::Object& a1 = make("a1", &a);
  eng::Object& b = make("b");
  eng::Object& b1 = make("b1", &b);
  eng::Object& c = make("c");
  EXPECT_EQ(updates(), (Names{"a", "a1", "b", "b1", "c"}));

  b1.setParent(&a);  // leaves one root for another
  EXPECT_EQ(updates(), (Names{"a", "a1", "b1", "b", "c"}));

  b1.get<Tick>()->setEnabled(false);
  make("a2", &a1);
  EXPECT_EQ(updates(), (Names{"a", "a1", "a2", "b", "c"}));

  world().instantiate(b, &c);  // a copy lands in the last root
  world().destroy(a1);         // and a subtree goes from the first
  EXPECT_EQ(updates(), (Names{"a", "b", "c", "b"}));
  EXPECT_EQ(updates(), (Names{"a", "b", "c", "b"})) << "and again once the destroyed subtree is gone";

  a.setParent(&b);  // a root becomes a child, with what it holds
  b1.get<Tick>()->setEnabled(true);
  EXPECT_EQ(updates(), (Names{"b", "a", "b1", "c", "b"}));

  c.setActive(false);
  b.setSiblingIndex(0);  // a root's sibling order is its place among roots: nothing moves
  a.setParent(nullptr);  // back to being a root, now the last one
  EXPECT_EQ(updates(), (Names{"b", "a", "b1"}));
  c.setActive(true);
  EXPECT_EQ(updates(), (Names{"b", "c", "b", "a", "b1"}));
}

// A container with many children, as a scrolling container of spawned things is: each thing in
// it keeps a share of its own.
TEST_F(PassListsTest, AContainerOfManyThingsFollowsChangesInsideItAndAroundIt) {
  eng::Object& level = make("level");
  eng::Object& flow = make("flow", &level);
  std::vector<eng::Object*> things;
  for (const char* name : {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}) things.push_back(&make(name, &flow));
  eng::Object& inner = make("inner", things[3]);
  eng::Object& core = make("core", &inner);
  make("after", &level);
  const auto expected = [](std::initializer_list<const char*> middle) {
    Names n{"level", "flow"};
    n.insert(n.end(), middle.begin(), middle.end());
    n.push_back("after");
    return n;
  };
  EXPECT_EQ(updates(), expected({"t0", "t1", "t2", "t3", "inner", "core", "t4", "t5", "t6", "t7", "t8"}));

  inner.get<Tick>()->setEnabled(false);  // inside one thing, one and two levels down
  core.get<Tick>()->setEnabled(false);
  things[8]->setSiblingIndex(0);  // the things change places
  EXPECT_EQ(updates(), expected({"t8", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"}));

  // Fewer children than shares are kept under, a change two levels inside one, then as many
  // children again: what that one kept from before must not come back.
  world().destroy(*things[0]);
  world().destroy(*things[1]);
  EXPECT_EQ(updates(), expected({"t8", "t2", "t3", "t4", "t5", "t6", "t7"}));
  things[5]->setActive(false);
  core.get<Tick>()->setEnabled(true);
  EXPECT_EQ(updates(), expected({"t8", "t2", "t3", "core", "t4", "t6", "t7"}));
  make("t9", &flow);
  make("t10", &flow);
  EXPECT_EQ(updates(), expected({"t8", "t2", "t3", "core", "t4", "t6", "t7", "t9", "t10"}));

  // Changes made while the root is off still count when it comes back.
  level.setActive(false);
  things[4]->setActive(false);
  things[5]->setActive(true);
  EXPECT_EQ(updates(), (Names{}));
  level.setActive(true);
  EXPECT_EQ(updates(), expected({"t8", "t2", "t3", "core", "t5", "t6", "t7", "t9", "t10"}));

  inner.setParent(things[7]);  // from inside one thing to inside another
  inner.get<Tick>()->setEnabled(true);
  world().destroy(*things[2]);
  EXPECT_EQ(updates(), expected({"t8", "t3", "t5", "t6", "t7", "inner", "core", "t9", "t10"}));
  // A thing leaves the container for deep inside another thing, and comes back.
  things[3]->setParent(things[6]);
  EXPECT_EQ(updates(), expected({"t8", "t5", "t6", "t3", "t7", "inner", "core", "t9", "t10"}));
  things[3]->setParent(&flow);
  EXPECT_EQ(updates(), expected({"t8", "t5", "t6", "t7", "inner", "core", "t9", "t10", "t3"}));
  flow.setParent(nullptr);  // the container becomes a root of its own, after the others
  EXPECT_EQ(updates(),
            (Names{"level", "after", "flow", "t8", "t5", "t6", "t7", "inner", "core", "t9", "t10", "t3"}));
}

}  // namespace
