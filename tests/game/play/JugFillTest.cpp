#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "JugAndCustomersFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Label.h"

namespace {

using test::JugAndCustomersFixture;

// What the jug's layers looked like the moment each half fell in, seen from the jug's own object
// right after the jug had taken the half (before the frame's serving could clear them).
struct LayerWatch : eng::ComponentOf<LayerWatch> {
  struct Seen {
    int layer;
    bool tinted;  // the layer shows this half's juice
  };
  eng::Ref<game::JugFill> jf;
  std::map<int, Seen>* seen = nullptr;  // by the count the half brought the jug to
  void onTriggerEnter(eng::Collider2D& other) override {
    const auto* holder = other.object().getInParent<game::JuiceColour>();
    if (!holder || !jf || jf->fruit >= int(jf->sr.size())) return;
    (*seen)[jf->i] = {jf->fruit, jf->sr[size_t(jf->fruit)]->color == holder->juiceColour()};
  }
};

// A colour of its own for every half, so a layer tells which half tinted it last.
eng::Color juiceOf(int n) { return {float(n) / 256.f, 0.25f, 0.75f, 1.f}; }

bool allLayersEmpty(const game::JugFill& jf) {
  for (const auto& r : jf.sr)
    if (!(r->color == eng::Color{0, 0, 0, 0})) return false;
  return true;
}

using JugFillTest = JugAndCustomersFixture;

TEST_F(JugFillTest, HalvesFillTheLayersInSixesAndTheHundredSeventyFourthServesTheJug) {
  std::map<int, LayerWatch::Seen> seen;
  auto& watch = jug->add<LayerWatch>();
  watch.jf = jf();
  watch.seen = &seen;

  for (int n = 1; n <= 173; ++n) {
    eng::Object& h = half(juiceOf(n));
    step();
    world().destroy(h);
  }
  EXPECT_EQ(jf().i, 173);
  EXPECT_EQ(jf().jugs, 0);
  EXPECT_FALSE(allLayersEmpty(jf()));

  // The 174th and a 175th land in the same step: both are counted before the frame serves.
  half(juiceOf(174));
  half(juiceOf(175));
  step();

  struct Row {
    const char* name;
    int count;
    int layer;
  };
  const Row rows[] = {
      {"the first half", 1, 0},
      {"the fifth still on the bottom", 5, 0},
      {"the sixth starts layer 1", 6, 1},
      {"the eleventh", 11, 1},
      {"the twelfth", 12, 2},
      {"the 168th", 168, 28},
      {"the 173rd", 173, 28},
      {"the 174th takes the top layer", 174, 29},
      {"a 175th before the reset", 175, 29},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(seen.count(row.count));
    EXPECT_EQ(seen[row.count].layer, row.layer);
    EXPECT_TRUE(seen[row.count].tinted);
  }

  // Served in the frame the halves landed: the count restarts from 0 whatever came over 174.
  EXPECT_EQ(jf().i, 0);
  EXPECT_EQ(jf().jugs, 1);
  EXPECT_TRUE(allLayersEmpty(jf()));
  EXPECT_TRUE(jf().jugSplash->color == juiceOf(175) || jf().jugSplash->color == juiceOf(174));
  EXPECT_EQ(jf().score, 175 * 5);
  EXPECT_EQ(gm->score, 175 * 5);
  step();
  EXPECT_EQ(jf().scoreText->text, "Score: 875");
  EXPECT_EQ(jf().jugsText->text, "Jugs: 1");
}

TEST_F(JugFillTest, OnlyHalvesCountAndNoneWhileTheBeeFlies) {
  struct Row {
    const char* name;
    bool beeFlying;
    const char* tag;
    bool counted;
  };
  const Row rows[] = {
      {"a half while the bee flies", true, "HalfCut", false},
      {"a whole fruit", false, "Fruit", false},
      {"a half once the bee has gone", false, "HalfCut", true},
  };
  const eng::Color juice{0.9f, 0.1f, 0.2f, 1.f};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bee->setActive(row.beeFlying);
    step(20);  // the jug has settled from anything earlier
    const int count = jf().i, score = jf().score, progress = gm->score;

    eng::Object& h = half(juice, row.tag);
    step();
    world().destroy(h);

    EXPECT_EQ(jf().i, count + (row.counted ? 1 : 0));
    EXPECT_EQ(jf().score, score + (row.counted ? 5 : 0));
    EXPECT_EQ(gm->score, progress + (row.counted ? 5 : 0));
    EXPECT_EQ(jf().sr[0]->color == juice, row.counted);
    EXPECT_EQ(jf().jugSplash->color == juice, row.counted);
    EXPECT_EQ(jf().jugAnim->isInState("Pop"), row.counted);
    EXPECT_EQ(jf().splashAnim->isInState("Splash"), row.counted);
  }
}

TEST_F(JugFillTest, ServingTheLevelsLastJugCompletesTheLevelInThatFrame) {
  struct Row {
    const char* name;
    float jugsToFill;
    int served;
    int totalJugsGrowth;
    float reward;  // rewardSoFar at the end
  };
  const Row rows[] = {
      {"one jug to fill", 1, 1, 1, 10 + 20},
      {"two to fill, one served", 2, 1, 0, 20},
      {"two to fill, both served", 2, 2, 2, 10 + 20 + 20},
      {"a jug served after completion adds no more jugs", 1, 2, 1, 10 + 20 + 20},
  };
  prefs().setInt("totalJugs", 7);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rebuild();
    gm->jugsToFill = row.jugsToFill;
    const int totalJugs = prefs().getInt("totalJugs");
    const int coins = prefs().getInt("coins");
    for (int j = 1; j <= row.served; ++j) {
      SCOPED_TRACE("jug " + std::to_string(j));
      pour(game::JugFill::kHalvesPerJug - 1);
      EXPECT_EQ(gm->gameCompleted, float(j - 1) >= row.jugsToFill);
      pour(1);  // the frame that serves
      EXPECT_EQ(gm->gameCompleted, float(j) >= row.jugsToFill);
    }
    step(10);
    EXPECT_EQ(prefs().getInt("totalJugs"), totalJugs + row.totalJugsGrowth);
    EXPECT_FLOAT_EQ(game::GameManager::rewardSoFar, row.reward);
    EXPECT_EQ(prefs().getInt("coins"), coins + 20 * row.served);
  }
}

TEST_F(JugFillTest, AFullJugIsServedWithOrWithoutACustomerWhoReactsOnlyWhenThere) {
  struct Row {
    const char* name;
    bool customer;
  };
  const Row rows[] = {{"a customer waiting", true}, {"nobody at the counter", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rebuild();
    if (row.customer) {
      cm().setEnabled(true);
      step(120);  // walked in and waiting
      ASSERT_EQ(presentCustomers().size(), 1u);
      ASSERT_FALSE(cm().moveInwards);
    }
    const int coins = prefs().getInt("coins");

    pour(game::JugFill::kHalvesPerJug);

    // Served: coins, the glass, the serving sound, praise and the reward pop-up.
    EXPECT_EQ(prefs().getInt("coins"), coins + 20);
    EXPECT_TRUE(shown(jf().glassObj));
    EXPECT_TRUE(jf().glassSoundSource->isPlaying());
    EXPECT_TRUE(jf().ASGoodwork->isPlaying());
    auto popUps = [&] {
      int n = 0;
      for (eng::Object* c : canvas->children()) n += c->name() == "CanvasObj" && !c->destroyed();
      return n;
    };
    EXPECT_EQ(popUps(), 1);

    // The customer, if any, beams and waves, and hands back the empty glass and the bubble.
    bool happy = true, wave = true, glassesHidden = true;
    for (const auto& f : cm().HappyFaces) happy = happy && f->activeSelf();
    for (const auto& a : cm().Animators) wave = wave && a->getBool("wave");
    for (size_t k = 0; k < 10; ++k) glassesHidden = glassesHidden && !cm().Glass[k]->activeSelf();
    EXPECT_EQ(happy, row.customer);
    EXPECT_EQ(wave, row.customer);
    EXPECT_EQ(glassesHidden, row.customer);

    step(99);
    EXPECT_TRUE(shown(jf().glassObj));
    step();  // 2 s after the serving frame
    EXPECT_FALSE(shown(jf().glassObj));

    step(49);
    EXPECT_EQ(popUps(), 1);
    EXPECT_FALSE(cm().moveOutwards);
    step();  // 3 s: the pop-up goes and a customer is sent on their way
    EXPECT_EQ(popUps(), 0);
    EXPECT_EQ(cm().moveOutwards, row.customer);
  }
}

TEST_F(JugFillTest, EachNewCustomerGetsAGlassPictureEverywhereItIsShown) {
  jf().glasses = {"glass", "glass_empty", "glass_tall"};
  std::map<std::string, int> picked;
  for (int n = 0; n < 60; ++n) {
    jf().randomGlassNo();
    const std::string& picture = jf().glasses[size_t(jf().currentGlass)];
    ++picked[picture];
    EXPECT_EQ(jf().glass->sprite, picture);
    for (const auto& r : jf().sp_glass) EXPECT_EQ(r->sprite, picture);
  }
  EXPECT_EQ(picked.size(), 3u);

  // With no pictures at all the renderers keep theirs rather than the jug reading past the list.
  jf().glasses.clear();
  jf().glass->sprite = "kept";
  jf().randomGlassNo();
  EXPECT_EQ(jf().glass->sprite, "kept");
}

}  // namespace
