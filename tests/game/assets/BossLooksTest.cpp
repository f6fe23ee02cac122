/*
 * Checks the table of boss looks against the art catalogue and against the body's square, with no
 * scene running. Each test walks the same table and traces by body name, so a failure says which
 * boss is wrong. The first test takes picture sizes from a freshly filled catalogue; the other two
 * are plain arithmetic on the table's numbers, measured from the body's centre.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/SpriteCatalogue.h"
#include "scenes/ArtCatalogue.h"
#include "scenes/BossLooks.h"

namespace {

using scenes::art::BossLook;
using scenes::art::kBossLooks;

// How far a placement may reach past the body's square: the drawings' rims and shadows do.
constexpr float kSlack = 0.1f;

eng::SpriteCatalogue catalogue() {
  eng::SpriteCatalogue c;
  scenes::registerArt(c);
  return c;
}

TEST(BossLooks, EveryBossWearsCataloguedArtWithoutSquashingIt) {
  const eng::SpriteCatalogue art = catalogue();
  for (std::string_view face : {scenes::art::kBossFaceNormal, scenes::art::kBossFaceHit, scenes::art::kBossFaceAngry,
                                scenes::art::kBossFaceDead}) {
    EXPECT_NE(art.find(face), nullptr) << face;
  }
  for (std::string_view bullet : scenes::art::kBulletLooks) EXPECT_NE(art.find(bullet), nullptr) << bullet;
  EXPECT_NE(art.find(scenes::art::kBulletBlade), nullptr);

  const auto face = art.size(scenes::art::kBossFaceNormal);
  // Asserted rather than expected, because the size is dereferenced for each look below.
  ASSERT_TRUE(face);
  for (const BossLook& look : kBossLooks) {
    SCOPED_TRACE(look.body);
    const auto body = art.size(look.body);
    ASSERT_TRUE(body);
    // The placement test measures against this constant and not the catalogue, so this equality
    // ties its result to the real pictures.
    EXPECT_EQ(*body, scenes::art::kBossBodySize);
    // a face drawn at another shape than its canvas would stretch the eyes
    EXPECT_NEAR(look.faceSize.x / look.faceSize.y, face->x / face->y, 1e-3f);
  }
}

TEST(BossLooks, FaceAndColliderSitOnTheBody) {
  // The slack widens each side, so a body 4 by 4 would allow placements from -2.1 to 2.1 on both
  // axes.
  const glm::vec2 half = scenes::art::kBossBodySize / 2.f + kSlack;
  for (const BossLook& look : kBossLooks) {
    SCOPED_TRACE(look.body);
    const glm::vec2 faceLow = look.faceOffset - look.faceSize / 2.f;
    const glm::vec2 faceHigh = look.faceOffset + look.faceSize / 2.f;
    EXPECT_TRUE(faceLow.x >= -half.x && faceLow.y >= -half.y && faceHigh.x <= half.x && faceHigh.y <= half.y)
        << "face spans (" << faceLow.x << ", " << faceLow.y << ") to (" << faceHigh.x << ", " << faceHigh.y << ")";

    const glm::vec2 c = look.colliderOffset;
    const float r = look.colliderRadius;
    EXPECT_TRUE(c.x - r >= -half.x && c.y - r >= -half.y && c.x + r <= half.x && c.y + r <= half.y)
        << "collider at (" << c.x << ", " << c.y << ") radius " << r << " leaves the body";
    // the knife grinding the face must be touching the body
    EXPECT_LT(glm::length(look.faceOffset - c), r);
  }
}

// With channels between 0 and 1, multiplying can only darken. The floor applies to the brightest
// channel alone: (1, 0.2, 0.2) passes and (0.4, 0.4, 0.4) fails.
TEST(BossLooks, BackdropTintsMultiplyWithoutHidingTheScene) {
  for (const BossLook& look : kBossLooks) {
    SCOPED_TRACE(look.body);
    for (const eng::Color& tint : {look.backdrop, look.rageBackdrop}) {
      for (float channel : {tint.r, tint.g, tint.b}) {
        EXPECT_GE(channel, 0.f);
        EXPECT_LE(channel, 1.f);
      }
      EXPECT_EQ(tint.a, 1.f);
      // a tint this dark would turn the dim arena black
      EXPECT_GE(std::max({tint.r, tint.g, tint.b}), 0.5f);
    }
  }
}

}  // namespace
