/*
 * Builds a template tree in the fixture's constructor, instantiates it, and checks what the copies
 * hold and when their hooks run. Fruit and Half point inside and outside the tree, and label()
 * turns a pointer into text that tells the copy from the template, so expected values are plain
 * strings. Hooks writes its calls to the fixture's journal, whose order of lines the frame tests
 * compare. Placed records where a copy was when it woke.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../time/FrameJournal.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;
using test::FrameJournal;
using Lines = std::vector<std::string>;

struct Half : eng::ComponentOf<Half> {
  eng::ObjectRef tree;
  int side = 0;
};
struct Jug : eng::ComponentOf<Jug> {};
// Has a field for each shape of reference a copy must deal with: ObjectRef and Ref, alone and in
// vectors, to objects in the tree and to the jug outside it. A new shape needs a field here, a
// value in the fixture's constructor and a row in the first test.
struct Fruit : eng::ComponentOf<Fruit> {
  std::string kind;
  int points = 0;
  eng::ObjectRef self;
  eng::ObjectRef left;
  eng::Ref<Half> right;
  eng::ObjectRef jug;
  eng::Ref<Jug> jugComponent;
  std::vector<eng::ObjectRef> parts;
  std::vector<eng::Ref<Half>> halves;
};

// journal is a plain pointer, so a copied component writes to the same journal as the one it was
// copied from, under the same name.
struct Hooks : eng::ComponentOf<Hooks> {
  Hooks(FrameJournal* j, std::string name) : journal(j), who(std::move(name)) {}
  FrameJournal* journal;
  std::string who;
  void awake() override { journal->add(who, "awake"); }
  void onEnable() override { journal->add(who, "onEnable"); }
  void start() override { journal->add(who, "start"); }
  void update() override { journal->add(who, "update"); }
  void lateUpdate() override { journal->add(who, "late"); }
};

// Reads where a copy's placement came from: spawned objects read their position in awake.
struct Placed : eng::ComponentOf<Placed> {
  // Neither start value can pass for a result, since the test expects {3, 4, 0} and 30 degrees, so
  // an awake that never ran shows as a failure.
  glm::vec3 seenAt{-1.f};
  float seenAngle = -1.f;
  void awake() override {
    seenAt = transform().position();
    seenAngle = transform().angleZ();
  }
};

const eng::Object* objectOf(const eng::Component* c) { return c ? &c->object() : nullptr; }

// A fruit tree as a level builder stores it: a root with two halves and a hidden leaf, fields that
// point inside the tree and fields that point at the jug outside it.
struct TemplateTest : EngineFixture {
  FrameJournal journal;
  eng::Object* jug = nullptr;
  eng::Object* tree = nullptr;

  TemplateTest() {
    jug = &world().create("Jug");
    jug->add<Jug>();
    // The children below are made with plain create() and belong to the template through their
    // parent alone; the later lookups expect them to be as hidden as the root.
    tree = &world().createTemplate("Tree");
    tree->setTag("Fruit");
    tree->layer = 3;
    tree->transform.setLocalPosition({100.f, 200.f, 0.f});
    eng::Object& l = world().create("L", tree);
    eng::Object& r = world().create("R", tree);
    world().create("Leaf", tree).setActive(false);
    l.transform.setLocalPosition({-30.f, 0.f, 0.f});
    auto& lh = l.add<Half>();
    lh.tree = tree;
    lh.side = -1;
    auto& rh = r.add<Half>();
    rh.tree = tree;
    rh.side = 1;
    rh.setEnabled(false);
    auto& f = tree->add<Fruit>();
    f.kind = "apple";
    f.points = 5;
    f.self = tree;
    f.left = &l;
    f.right = &rh;
    f.jug = jug;
    f.jugComponent = jug->get<Jug>();
    f.parts = {&l, &r};
    f.halves = {&lh, &rh};
  }

  // "copy:Tree/L", "template:Tree/L", "outside:Jug" or "none".
  std::string label(const eng::Object* o, const eng::Object* copy) const {
    if (!o) return "none";
    // Climbs to the topmost parent because the path cannot tell the two trees apart: both give
    // "Tree/L". The copy must itself be a root, or its objects would come out as "outside".
    const eng::Object* root = o;
    while (root->parent()) root = root->parent();
    const char* where = root == copy ? "copy" : root == tree ? "template" : "outside";
    return std::string(where) + ":" + o->path();
  }
};

TEST_F(TemplateTest, ACopyCarriesTheSceneDataAndItsReferencesPointIntoTheCopy) {
  eng::Object& copy = world().instantiate(*tree);
  const Fruit& f = *copy.get<Fruit>();
  const Half& lh = *copy.find("L")->get<Half>();
  struct Row {
    const char* name;
    const eng::Object* target;
    std::string expected;
  };
  const Row rows[] = {
      {"ObjectRef to its own root", f.self.get(), "copy:Tree"},
      {"ObjectRef to a child", f.left.get(), "copy:Tree/L"},
      {"Ref to a child's component", objectOf(f.right.get()), "copy:Tree/R"},
      {"ObjectRef outside the tree", f.jug.get(), "outside:Jug"},
      {"Ref outside the tree", objectOf(f.jugComponent.get()), "outside:Jug"},
      {"vector of ObjectRef, first", f.parts.at(0).get(), "copy:Tree/L"},
      {"vector of ObjectRef, second", f.parts.at(1).get(), "copy:Tree/R"},
      {"vector of Ref, first", objectOf(f.halves.at(0).get()), "copy:Tree/L"},
      {"vector of Ref, second", objectOf(f.halves.at(1).get()), "copy:Tree/R"},
      {"a child's ObjectRef back to the root", lh.tree.get(), "copy:Tree"},
      {"the template keeps its own", tree->get<Fruit>()->left.get(), "template:Tree/L"},
      {"the template's Ref keeps its own", objectOf(tree->get<Fruit>()->right.get()), "template:Tree/R"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(label(row.target, &copy), row.expected);
  }

  EXPECT_EQ(f.kind, "apple");
  EXPECT_EQ(f.points, 5);
  EXPECT_EQ(lh.side, -1);
  EXPECT_EQ(copy.tag(), "Fruit");
  EXPECT_EQ(copy.layer, 3);
  EXPECT_EQ(copy.transform.localPosition(), glm::vec3(100.f, 200.f, 0.f));
  EXPECT_EQ(copy.find("L")->transform.localPosition(), glm::vec3(-30.f, 0.f, 0.f));
  EXPECT_FALSE(copy.find("R")->get<Half>()->enabled());
  ASSERT_NE(copy.find("Leaf"), nullptr);
  EXPECT_FALSE(copy.find("Leaf")->activeSelf());
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_FALSE(copy.isTemplate());
  // The template carries the same tag, so a list of exactly one shows that the lookup passes over
  // it.
  EXPECT_EQ(world().findAllWithTag("Fruit"), (std::vector<eng::Object*>{&copy}));
}

TEST_F(TemplateTest, ACopyMadeDuringAFrameWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  struct Spawner : eng::ComponentOf<Spawner> {
    Spawner(FrameJournal* j, const eng::Object* from) : journal(j), from(from) {}
    FrameJournal* journal;
    const eng::Object* from;
    // The line written right after instantiate() marks its return: awake and onEnable standing
    // before it means they ran inside the call.
    void update() override {
      journal->add("spawner", "update");
      if (FrameJournal::now() == 2) {
        eng::Engine::get().world.instantiate(*from);
        journal->add("spawner", "instantiated");
      }
    }
    void lateUpdate() override { journal->add("spawner", "late"); }
  };
  tree->add<Hooks>(&journal, "copy");
  world().create("spawner").add<Spawner>(&journal, tree);
  frames(3);
  // The copy made in frame 2 gets no start, update or late in that frame, although the late phase
  // was still to come. In frame 3 its start goes ahead even of the spawner's update, while its own
  // update and late follow the spawner's.
  EXPECT_EQ(journal.lines, (Lines{"spawner.update@1", "spawner.late@1",                          //
                                  "spawner.update@2", "copy.awake@2", "copy.onEnable@2",         //
                                  "spawner.instantiated@2", "spawner.late@2",                    //
                                  "copy.start@3", "spawner.update@3", "copy.update@3", "spawner.late@3",  //
                                  "copy.late@3"}));
}

TEST_F(TemplateTest, ATemplateNeverWakesNeverUpdatesAndIsNeverFound) {
  tree->add<Hooks>(&journal, "tree");
  eng::Object& l = *tree->find("L");
  l.add<Hooks>(&journal, "L");
  l.setTag("Half");
  tree->setActive(false);
  tree->setActive(true);  // switching it on does not make a template live
  frames(3);
  EXPECT_TRUE(journal.lines.empty());

  struct Row {
    const char* name;
    // Runs once before a copy exists and once after, so it has to give nullptr for no match.
    std::function<const eng::Object*(eng::World&)> look;
    std::string afterCopy;
  };
  const Row rows[] = {
      {"find by name", [](eng::World& w) { return w.find("L"); }, "copy:Tree/L"},
      {"find by path", [](eng::World& w) { return w.find("Tree/L"); }, "copy:Tree/L"},
      {"findAny by name", [](eng::World& w) { return w.findAny("L"); }, "copy:Tree/L"},
      {"findAny by path", [](eng::World& w) { return w.findAny("Tree/L"); }, "copy:Tree/L"},
      {"findAny of the root", [](eng::World& w) { return w.findAny("Tree"); }, "copy:Tree"},
      {"findWithTag", [](eng::World& w) { return w.findWithTag("Half"); }, "copy:Tree/L"},
      {"findAllWithTag",
       [](eng::World& w) {
         auto all = w.findAllWithTag("Half");
         // After the copy, a template object in the list would make it two long and turn the row
         // into "none".
         return all.size() == 1 ? all[0] : nullptr;
       },
       "copy:Tree/L"},
      {"findOfType", [](eng::World& w) { return objectOf(w.findOfType<Hooks>()); }, "copy:Tree"},
      {"findOfType, inactive included", [](eng::World& w) { return objectOf(w.findOfType<Hooks>(true)); },
       "copy:Tree"},
      {"findAllOfType, inactive included",
       [](eng::World& w) {
         auto all = w.findAllOfType<Half>(true);
         // Two is the count in one tree, L's half and R's disabled one. Before the copy, a pair
         // from the template would return an object and fail the row; after it, four halves would
         // give nullptr.
         return all.size() == 2 ? objectOf(all[0]) : nullptr;
       },
       "copy:Tree/L"},
      {"forEach",
       [](eng::World& w) {
         const eng::Object* found = nullptr;
         w.forEach([&](eng::Object& o) {
           if (o.name() == "L") found = &o;
         });
         return found;
       },
       "copy:Tree/L"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.look(world()), nullptr);
  }

  // The third frame is over but the journal still counts it as the current one, so awake and
  // onEnable are stamped 3. The frame() below is the fourth and brings start, update and late.
  eng::Object& copy = world().instantiate(*tree);
  frame();
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("after a copy: ") + row.name);
    EXPECT_EQ(label(row.look(world()), &copy), row.afterCopy);
  }
  // Only the copy's two components ever ran.
  EXPECT_EQ(journal.lines, (Lines{"tree.awake@3", "tree.onEnable@3", "L.awake@3", "L.onEnable@3", "tree.start@4",
                                  "L.start@4", "tree.update@4", "L.update@4", "tree.late@4", "L.late@4"}));
}

TEST_F(TemplateTest, InstantiateAtAPlacePutsTheCopyThereBeforeItWakes) {
  struct Row {
    const char* name;
    bool underParent;
  };
  const Row rows[] = {
      {"a root", false},
      {"under a moved, turned and scaled parent", true},
  };
  const glm::vec3 where{3.f, 4.f, 0.f};
  const glm::quat turn = glm::angleAxis(glm::radians(30.f), glm::vec3(0.f, 0.f, 1.f));
  eng::Object& spawn = world().createTemplate("Spawn");
  // The template's own place is far from the wanted one, so a copy that kept it, even just during
  // awake, would be caught.
  spawn.transform.setLocalPosition({100.f, 100.f, 0.f});
  spawn.add<Placed>();
  eng::Object& parent = world().create("parent");
  parent.transform.setLocalPosition({10.f, 5.f, 0.f});
  parent.transform.setLocalAngleZ(90.f);
  // To land on world (3, 4) under this parent the copy needs the local place (-0.5, 3.5): scaled
  // by 2 it is (-1, 7), turned by 90 degrees (-7, -1), and moved by (10, 5) it is (3, 4). Its
  // local angle has to be 30 - 90 = -60 degrees.
  parent.transform.setLocalScale({2.f, 2.f, 1.f});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Object& copy = world().instantiate(spawn, where, turn, row.underParent ? &parent : nullptr);
    const Placed& p = *copy.get<Placed>();
    for (int i = 0; i < 3; ++i) {
      // Tests what awake stored, while the next check tests the finished copy: placing it after
      // waking would pass that one and fail this one.
      EXPECT_NEAR(p.seenAt[i], where[i], 1e-4) << "awake saw axis " << i;
      EXPECT_NEAR(copy.transform.position()[i], where[i], 1e-4) << "axis " << i;
    }
    EXPECT_NEAR(p.seenAngle, 30.f, 1e-3);
    EXPECT_NEAR(copy.transform.angleZ(), 30.f, 1e-3);
    EXPECT_EQ(copy.parent(), row.underParent ? &parent : nullptr);
  }
}

}  // namespace
