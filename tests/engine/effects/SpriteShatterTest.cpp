/*
 * Breaks pictures with SpriteShatter and compares the pieces with the picture they came from:
 * where their art is drawn, which cells of the grid they cover, what becomes of the broken object,
 * and what happens when there is nothing to break. Each case builds its object through the shared
 * fixture, sets the renderer and grid before calling shatter(), then reads the pieces with
 * fragments(). Tests with a table of rows clear the world at the start of each row, since the rows
 * share one engine. Destruction waits for the end of the frame, so a broken picture can still be
 * read straight after the break.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <utility>

#include "ShatterFixture.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using test::Drawn;

struct SpriteShatterTest : test::ShatterFixture {};

glm::quat turnZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f)); }

// Compares by distance rather than per axis, so the error allowed is the same in every direction.
// The message carries both points, because a distance alone would not show which way a piece is
// off.
void expectNear(glm::vec2 expected, glm::vec2 got, const char* what) {
  EXPECT_LT(glm::distance(expected, got), 1e-4f)
      << what << ": expected (" << expected.x << ", " << expected.y << "), got (" << got.x << ", " << got.y << ")";
}

// Inputs: a 2 x 3 sprite placed, turned, scaled, flipped or mirrored in every way a scene can, on
// its own or under a parent; broken into 4 x 4 pieces, corners left out.
// Expected: each piece draws every corner and the centre of its part of the art where the whole
// picture drew them, has a body there, and keeps the picture's sprite, tint and sorting.
TEST_F(SpriteShatterTest, EachPieceIsDrawnWhereItsPartOfThePictureWas) {
  struct Row {
    const char* name;
    glm::vec2 at;
    glm::quat rotation;
    glm::vec3 scale;
    bool flipX, flipY;
    // Two opposite corners, (x, y) and (z, w), not a corner and a size: the value of part below,
    // {0.25, 0.5, 0.75, 1}, shows a region 0.5 by 0.5.
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
    bool underParent = false;  // a parent at (3, 1), turned 90 degrees, scaled 2
  };
  // Half a turn about y sends x to -x just as a negative x scale does, but by rotation alone, so
  // code that looked only at the sign of the scale would miss this mirroring.
  const glm::quat halfTurnY = glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f));
  const glm::vec4 all{0.f, 0.f, 1.f, 1.f}, part{0.25f, 0.5f, 0.75f, 1.f};
  const Row rows[] = {
      {"upright", {0.f, 0.f}, turnZ(0.f), {1.f, 1.f, 1.f}, false, false},
      {"moved and turned", {2.f, -1.f}, turnZ(30.f), {1.f, 1.f, 1.f}, false, false},
      {"scaled unevenly", {1.f, 1.f}, turnZ(0.f), {2.f, 0.5f, 1.f}, false, false},
      {"turned and scaled unevenly", {-1.f, 2.f}, turnZ(120.f), {1.5f, 0.75f, 1.f}, false, false},
      {"flipped across", {0.f, 0.f}, turnZ(0.f), {1.f, 1.f, 1.f}, true, false},
      {"flipped upside down", {0.f, 0.f}, turnZ(0.f), {1.f, 1.f, 1.f}, false, true},
      {"flipped both ways and turned", {1.f, 0.f}, turnZ(45.f), {1.f, 1.f, 1.f}, true, true},
      {"mirrored by a negative x scale", {0.f, 1.f}, turnZ(0.f), {-1.5f, 1.f, 1.f}, false, false},
      {"mirrored by a negative y scale, turned", {0.f, 1.f}, turnZ(60.f), {1.f, -2.f, 1.f}, false, false},
      {"mirrored by a half turn about y, flipped", {0.f, 0.f}, halfTurnY, {1.f, 1.f, 1.f}, true, false},
      {"showing part of its art, flipped", {0.f, 0.f}, turnZ(10.f), {1.f, 1.f, 1.f}, true, false, part},
      {"under a turned, scaled parent", {0.5f, 0.f}, turnZ(15.f), {1.f, 0.5f, 1.f}, false, true, all, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    world().destroyAllExceptKept();
    eng::Object* parent = nullptr;
    if (row.underParent) {
      parent = &world().create("Holder");
      parent->transform.setLocalPosition({3.f, 1.f, 0.f});
      parent->transform.setLocalRotation(turnZ(90.f));
      parent->transform.setLocalScale(glm::vec3(2.f));
    }
    auto& shatter = picture("Boss", row.at, {2.f, 3.f}, parent);
    eng::Object& boss = shatter.object();
    boss.transform.setLocalRotation(row.rotation);
    boss.transform.setLocalScale(row.scale);
    auto& sr = *boss.get<eng::SpriteRenderer>();
    sr.flipX = row.flipX;
    sr.flipY = row.flipY;
    sr.uvRect = row.uvRect;
    sr.color = {0.9f, 0.5f, 0.25f, 0.75f};
    sr.sortingLayer = 3;
    sr.sortingOrder = 7;
    // Worked out before the break, once every setting of the row is in place; the pieces are
    // measured against this mapping.
    const Drawn whole = Drawn::of(sr);
    const size_t bodies = engine.physics.bodyCount();

    shatter.shatter();

    const std::vector<eng::ShatterFragment*> pieces = fragments();
    ASSERT_EQ(pieces.size(), 12u) << "16 pieces, the 4 corners left out";
    EXPECT_EQ(engine.physics.bodyCount(), bodies + pieces.size()) << "one body per piece";
    for (const eng::ShatterFragment* f : pieces) {
      const eng::Object& o = f->object();
      EXPECT_EQ(o.parent(), nullptr) << "pieces are free in the scene";
      const auto& art = *o.get<eng::SpriteRenderer>();
      EXPECT_EQ(art.sprite, "boss");
      // sr can still be read although its object is broken: the object is removed at the end of
      // the frame, and no frame runs within a row.
      EXPECT_EQ(art.color, sr.color);
      EXPECT_EQ(art.sortingLayer, 3);
      EXPECT_EQ(art.sortingOrder, 7);
      const Drawn piece = Drawn::of(art);
      const glm::vec4 uv = art.uvRect;
      // Both mappings are asked for the same point of the art. The corners matter as well as the
      // centre: a piece flipped the wrong way keeps its centre in place but swaps its corners.
      for (glm::vec2 p : {glm::vec2(uv.x, uv.y), glm::vec2(uv.z, uv.y), glm::vec2(uv.z, uv.w), glm::vec2(uv.x, uv.w),
                          glm::vec2(uv.x + uv.z, uv.y + uv.w) * 0.5f})
        expectNear(whole.drawnAt(p), piece.drawnAt(p), "an art point of the piece");
      const auto& body = *o.get<eng::Rigidbody2D>();
      expectNear(glm::vec2(o.transform.position()), body.position(), "the body");
      EXPECT_NEAR(body.rotation(), o.transform.angleZ(), 1e-3f);
    }
  }
}

// Inputs: grids of pieces, with and without corners, of the whole art or of a part of it.
// Expected: the pieces' parts are the cells of the grid over what the sprite showed, each once,
// less the cells whose centre lies outside the ellipse inscribed in the sprite.
TEST_F(SpriteShatterTest, PiecesTileTheArtLessTheCornersOutsideTheEllipse) {
  using Cell = std::pair<int, int>;
  struct Row {
    const char* name;
    int columns, rows;
    bool skipCorners;
    glm::vec4 uvRect;
    // Cells left out, as (column, row) counted from the (x, y) corner of uvRect.
    std::set<Cell> missing;
  };
  const glm::vec4 all{0.f, 0.f, 1.f, 1.f};
  // With half the sprite's size as 1, a cell is left out when its centre has x² + y² > 1. At 4 x 4
  // a corner centre is (0.75, 0.75), giving 1.125: out. At 3 x 3 it is (2/3, 2/3), giving 0.89:
  // in. At 8 x 8, (7/8, 5/8) gives 1.16 and is out, while (7/8, 3/8) and (5/8, 5/8) give 0.91 and
  // 0.78 and stay.
  const Row rows[] = {
      {"4 x 4, corners left out", 4, 4, true, all, {{0, 0}, {3, 0}, {0, 3}, {3, 3}}},
      {"4 x 4, every piece", 4, 4, false, all, {}},
      {"3 x 3: its corner cells' centres lie inside the ellipse", 3, 3, true, all, {}},
      {"8 x 8: three cells at each corner lie outside",
       8,
       8,
       true,
       all,
       {{0, 0}, {1, 0}, {0, 1}, {7, 0}, {6, 0}, {7, 1}, {0, 7}, {1, 7}, {0, 6}, {7, 7}, {6, 7}, {7, 6}}},
      {"5 x 2 of the right half of the art", 5, 2, false, {0.5f, 0.f, 1.f, 1.f}, {}},
      {"one piece", 1, 1, true, all, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    world().destroyAllExceptKept();
    // Twice as wide as it is high, so the inscribed ellipse is not a circle; a test against a
    // plain radius would leave out other cells.
    auto& shatter = picture("Boss", {0.f, 0.f}, {2.f, 1.f});
    shatter.columns = row.columns;
    shatter.rows = row.rows;
    shatter.skipCorners = row.skipCorners;
    shatter.object().get<eng::SpriteRenderer>()->uvRect = row.uvRect;
    shatter.shatter();

    const glm::vec2 origin(row.uvRect.x, row.uvRect.y);
    // Size of a cell in art coordinates. For 5 x 2 of the right half it is (0.5 / 5, 1 / 2) =
    // (0.1, 0.5), so a piece starting at x = 0.7 has column (0.7 - 0.5) / 0.1 = 2.
    const glm::vec2 cell = glm::vec2(row.uvRect.z - row.uvRect.x, row.uvRect.w - row.uvRect.y) /
                           glm::vec2(float(row.columns), float(row.rows));
    std::set<Cell> seen;
    for (const eng::ShatterFragment* f : fragments()) {
      const glm::vec4 uv = f->object().get<eng::SpriteRenderer>()->uvRect;
      const glm::vec2 index = (glm::vec2(uv.x, uv.y) - origin) / cell;
      // Rounding alone would hide a piece lying between two cells, so the unrounded index must
      // also be close to the whole number.
      const Cell c{int(std::lround(index.x)), int(std::lround(index.y))};
      EXPECT_NEAR(index.x, float(c.first), 1e-4f);
      EXPECT_NEAR(index.y, float(c.second), 1e-4f);
      EXPECT_NEAR(uv.z - uv.x, cell.x, 1e-5f);
      EXPECT_NEAR(uv.w - uv.y, cell.y, 1e-5f);
      EXPECT_TRUE(seen.insert(c).second) << "cell " << c.first << "," << c.second << " twice";
    }
    // Comparing whole sets catches a missing cell as well as one that should have been left out;
    // duplicates were caught by the insert above.
    std::set<Cell> expected;
    for (int i = 0; i < row.columns; ++i)
      for (int j = 0; j < row.rows; ++j)
        if (!row.missing.count({i, j})) expected.insert({i, j});
    EXPECT_EQ(seen, expected);
  }
}

// The break marks the object destroyed at once, but the object and its child are only removed when
// the frame ends. The pieces are not part of that subtree, so they outlive it.
TEST_F(SpriteShatterTest, TheShatteredObjectGoesWithItsSubtreeAtTheEndOfTheFrame) {
  auto& shatter = picture("Boss", {1.f, 2.f});
  eng::Object& face = world().create("Face", &shatter.object());
  // References that can be asked whether their object still exists; a plain C++ reference could
  // not be used after the second frame().
  const eng::ObjectRef boss(shatter.object()), faceRef(face);
  frame();

  shatter.shatter();
  ASSERT_TRUE(boss.isValid()) << "readable until the end of the frame";
  EXPECT_TRUE(boss->destroyed());
  EXPECT_EQ(fragments().size(), 12u);

  frame();
  EXPECT_FALSE(boss.isValid());
  EXPECT_FALSE(faceRef.isValid());
  EXPECT_EQ(fragments().size(), 12u) << "the pieces stay";
}

// Inputs: a picture that cannot break (no sprite to break, or destroyed already), or one broken and
// then asked again.
// Expected: nothing more happens, one log line naming the object, however often it is asked.
TEST_F(SpriteShatterTest, BreakingWithoutASpriteOrTwiceChangesNothingAndSaysSoOnce) {
  struct Row {
    const char* name;
    enum { NoRenderer, NoSprite, Destroyed, Twice } setup;
    size_t pieces;
    bool stays;
  };
  const Row rows[] = {
      {"no SpriteRenderer", Row::NoRenderer, 0, true},
      {"a SpriteRenderer without a sprite", Row::NoSprite, 0, true},
      {"destroyed earlier in the frame", Row::Destroyed, 0, false},
      {"broken twice, by name the second time", Row::Twice, 12, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    world().destroyAllExceptKept();
    // The log is counted per row, so lines from earlier rows must not remain.
    engine.log.clear();
    eng::SpriteShatter* shatter = nullptr;
    if (row.setup == Row::NoRenderer) {
      shatter = &world().create("Boss").add<eng::SpriteShatter>();
    } else {
      shatter = &picture("Boss", {0.f, 0.f});
      if (row.setup == Row::NoSprite) shatter->object().get<eng::SpriteRenderer>()->sprite.clear();
    }
    const eng::ObjectRef boss(shatter->object());
    frame();
    const size_t bodies = engine.physics.bodyCount();

    // Destroyed after the frame above and with no frame since, so the object is marked but still
    // there when shatter() is called on it.
    if (row.setup == Row::Destroyed) world().destroy(shatter->object());
    shatter->shatter();
    // The same method reached through the component's table of operations, as a call by name
    // would. Every row asks three times in all: directly, by name, and directly again.
    const eng::Operation* byName = eng::findOperation(shatter->operations(), "shatter");
    ASSERT_NE(byName, nullptr);
    byName->call(*shatter);
    shatter->shatter();
    // Lets the pending destruction happen, so that isValid() below tells a picture that stays from
    // one that goes.
    frame();

    EXPECT_EQ(fragments().size(), row.pieces);
    EXPECT_EQ(engine.physics.bodyCount(), bodies + row.pieces);
    EXPECT_EQ(boss.isValid(), row.stays);
    // In the row that breaks, the first call succeeds without a line, the second logs, and the
    // third is silent. In the other rows the first call logs and the next two are silent.
    EXPECT_EQ(engine.log.count("\"Boss\""), 1u);
  }
}

}  // namespace
