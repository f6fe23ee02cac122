// Lookups by tag and name after the churn a level makes: copies of a template spawned, some of
// them destroyed, slots handed out again, objects renamed and retagged. The first object found
// is always the oldest one still there, whatever went in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/KeyIndex.h"
#include "support/EngineFixture.h"

namespace {

struct IndexTest : test::EngineFixture {
  eng::Object* tree = nullptr;

  void SetUp() override {
    tree = &world().createTemplate("tree");
    tree->setTag("Fruit");
    world().create("leaf", tree);
  }

  std::vector<eng::Object*> spawn(int n) {
    std::vector<eng::Object*> out;
    for (int i = 0; i < n; ++i) {
      eng::Object& copy = world().instantiate(*tree);
      copy.setName("tree " + std::to_string(i));
      out.push_back(&copy);
    }
    return out;
  }

  static std::vector<std::string> names(const std::vector<eng::Object*>& objects) {
    std::vector<std::string> out;
    for (const eng::Object* o : objects) out.push_back(o->name());
    return out;
  }
};

TEST_F(IndexTest, CopiesAreFoundInSpawnOrderAfterDestroysAndReusedSlots) {
  const std::vector<eng::Object*> trees = spawn(6);
  ASSERT_EQ(world().findWithTag("Fruit"), trees[0]) << "the template itself is never found";

  // The first, a middle one and the last go: each end of a key's list and its inside.
  for (int i : {0, 2, 5}) world().destroy(*trees[size_t(i)]);
  frame();
  EXPECT_EQ(names(world().findAllWithTag("Fruit")),
            (std::vector<std::string>{"tree 1", "tree 3", "tree 4"}));
  EXPECT_EQ(world().findWithTag("Fruit"), trees[1]);
  EXPECT_EQ(world().find("leaf"), trees[1]->children().front());

  // New copies take the freed slots, and still come after every older copy.
  const std::vector<eng::Object*> more = spawn(3);
  EXPECT_EQ(names(world().findAllWithTag("Fruit")),
            (std::vector<std::string>{"tree 1", "tree 3", "tree 4", "tree 0", "tree 1", "tree 2"}));
  EXPECT_EQ(world().findWithTag("Fruit"), trees[1]);

  // Everything under the key goes, then it is used again.
  for (eng::Object* o : world().findAllWithTag("Fruit")) world().destroy(*o);
  frame();
  EXPECT_EQ(world().findWithTag("Fruit"), nullptr);
  EXPECT_EQ(world().find("leaf"), nullptr);
  EXPECT_EQ(world().findAny("leaf"), nullptr) << "the template's leaf is never found either";
  const std::vector<eng::Object*> last = spawn(1);
  EXPECT_EQ(world().findWithTag("Fruit"), last[0]);
}

TEST_F(IndexTest, RenamedAndRetaggedObjectsMoveToTheEndOfTheirNewKey) {
  const std::vector<eng::Object*> trees = spawn(3);
  trees[0]->setTag("Bomb");
  trees[1]->setTag("Bomb");
  trees[0]->setTag("Fruit");  // back, now the newest under its old tag
  EXPECT_EQ(names(world().findAllWithTag("Fruit")), (std::vector<std::string>{"tree 2", "tree 0"}));
  EXPECT_EQ(names(world().findAllWithTag("Bomb")), (std::vector<std::string>{"tree 1"}));

  trees[2]->setName("tree 1");
  EXPECT_EQ(world().find("tree 1"), trees[1]) << "the older of two objects with the same name";
  world().destroy(*trees[1]);
  frame();
  EXPECT_EQ(world().find("tree 1"), trees[2]);
  EXPECT_EQ(world().find("tree 2"), nullptr);
  EXPECT_TRUE(world().findAllWithTag("Bomb").empty());
}

TEST_F(IndexTest, InactiveCopiesStayIndexedAndAreFoundAgainWhenTheyWake) {
  const std::vector<eng::Object*> trees = spawn(3);
  trees[0]->setActive(false);
  EXPECT_EQ(world().findWithTag("Fruit"), trees[1]);
  EXPECT_EQ(world().findAny("tree 0"), trees[0]);
  EXPECT_EQ(world().find("tree 0"), nullptr);
  trees[0]->setActive(true);
  EXPECT_EQ(world().findWithTag("Fruit"), trees[0]) << "waking keeps its place among its key";
}

TEST_F(IndexTest, AReloadsNamesAreKeptForItButNamesThatOnlyComeAndGoDoNotPileUp) {
  eng::KeyIndex index;
  eng::Object& o = world().create("any");
  auto key = [](const char* stem, int n) { return stem + std::to_string(n); };
  auto any = [](eng::Object&) { return true; };

  // A scene's worth of names taken away and brought back, as a load does.
  for (int s = 1; s <= 1000; ++s) index.add(o, uint32_t(s), key("name ", s));
  for (int s = 1; s <= 1000; ++s) index.remove(uint32_t(s));
  EXPECT_EQ(index.findFirst("name 7", any), nullptr);
  for (int s = 1; s <= 1000; ++s) index.add(o, uint32_t(s), key("name ", s));
  EXPECT_EQ(index.keyCount(), 1000u);
  EXPECT_EQ(index.findFirst("name 7", any), &o);

  // Names numbered ever higher, each used once: what is held stays within the keys ever in use.
  for (int i = 0; i < 100000; ++i) {
    index.add(o, 2000, key("spawn ", i));
    index.remove(2000);
  }
  EXPECT_LE(index.keyCount(), 1000u + 1002u);
  EXPECT_EQ(index.findFirst("spawn 99999", any), nullptr);
  EXPECT_EQ(index.findFirst("name 1000", any), &o);
}

}  // namespace
