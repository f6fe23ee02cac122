// The frame passes' lists are kept per root and rebuilt only for the roots that changed: after
// every kind of change, each pass must still visit exactly the live, enabled components, in
// hierarchy order across all roots, changed ones and untouched ones alike.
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

}  // namespace
