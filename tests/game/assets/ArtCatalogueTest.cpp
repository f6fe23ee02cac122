#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/ui/Store.h"
#include "scenes/ArtCatalogue.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

// The art lives in the source tree, found from this file's own place in it.
fs::path assetsDir() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets"; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

eng::SpriteCatalogue catalogue() {
  eng::SpriteCatalogue c;
  scenes::registerArt(c);
  return c;
}

// What the game's rasteriser draws; anything else is dropped without a word, so a drawing that
// leans on it would look wrong only on screen.
const std::set<std::string> kDrawnElements = {"svg",           "g",        "path", "rect", "circle", "ellipse",
                                              "polygon",       "polyline", "line", "defs", "stop",   "linearGradient",
                                              "radialGradient"};

// Walks the tags of an SVG document: every element is one the rasteriser draws, every element
// that opens is closed in order, and the document is a single <svg> element. Returns what is
// wrong, or nothing.
std::string checkTags(const std::string& text) {
  std::vector<std::string> open;
  int roots = 0;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at);
      if (at == std::string::npos) return "an unclosed comment";
      continue;
    }
    if (text.compare(at, 2, "<?") == 0) continue;
    const size_t end = text.find('>', at);
    if (end == std::string::npos) return "a tag that never ends";
    const std::string tag = text.substr(at + 1, end - at - 1);
    const bool closing = !tag.empty() && tag[0] == '/';
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    const std::string name =
        tag.substr(closing ? 1 : 0, tag.find_first_of(" \t\r\n/", closing ? 1 : 0) - (closing ? 1 : 0));
    if (!kDrawnElements.count(name)) return "<" + name + "> is not drawn by the rasteriser";
    if (tag.find("class=") != std::string::npos) return "<" + name + "> uses a CSS class";
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> closes what it did not open";
      open.pop_back();
    } else if (!selfClosing) {
      if (open.empty()) ++roots;
      open.push_back(name);
    } else if (open.empty()) {
      return "<" + name + "/> stands outside the document";
    }
    at = end;
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (roots != 1) return "the document is not one <svg> element";
  return "";
}

TEST(ArtCatalogue, EveryEntryIsAnSvgTheRasteriserDrawsAtTheCataloguedProportions) {
  ASSERT_TRUE(fs::is_directory(assetsDir())) << "no assets folder at " << assetsDir();
  const eng::SpriteCatalogue art = catalogue();
  ASSERT_FALSE(art.all().empty());
  const std::regex root(R"re(<svg\b[^>]*>)re");
  const std::regex viewBox(R"re(viewBox="\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*")re");
  const std::regex width(R"re(\swidth="([0-9.]+)")re"), height(R"re(\sheight="([0-9.]+)")re");
  for (const auto& [name, info] : art.all()) {
    SCOPED_TRACE(name);
    const fs::path file = assetsDir() / info.file;
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const std::string text = readFile(file);
    EXPECT_EQ(checkTags(text), "");

    std::smatch svg, box, w, h;
    ASSERT_TRUE(std::regex_search(text, svg, root));
    const std::string head = svg.str();
    ASSERT_TRUE(std::regex_search(head, box, viewBox)) << head;
    ASSERT_TRUE(std::regex_search(head, w, width) && std::regex_search(head, h, height)) << head;
    const float boxAspect = std::stof(box[1]) / std::stof(box[2]);
    EXPECT_NEAR(std::stof(w[1]) / std::stof(h[1]), boxAspect, 1e-3f);
    // a sprite drawn at its catalogued size must not come out squashed
    EXPECT_NEAR(info.size.x / info.size.y / boxAspect, 1.f, 0.02f) << info.size.x << " x " << info.size.y;
    // nine-slice corners must leave something in the middle to stretch
    EXPECT_LT(2 * info.border, std::min(info.size.x, info.size.y));
  }
}

TEST(ArtCatalogue, EveryDrawingInTheFolderIsCatalogued) {
  const eng::SpriteCatalogue art = catalogue();
  std::set<std::string> files;
  for (const auto& [name, info] : art.all()) files.insert(info.file);
  for (const auto& entry : fs::directory_iterator(assetsDir())) {
    if (entry.path().extension() != ".svg") continue;
    EXPECT_TRUE(files.count(entry.path().filename().string())) << entry.path();
  }
}

struct ArtInTheScene : test::GameFixture {};

TEST_F(ArtInTheScene, EverySpriteTheMainSceneNamesIsCatalogued) {
  scenes::registerArt(engine.sprites);
  startGame();
  std::set<std::string> named;
  std::vector<eng::SpriteRenderer*> sprites;
  std::vector<eng::Image*> images;
  std::vector<eng::ParticleSystem*> particles;
  std::vector<game::Store*> stores;
  // templates too: what gets spawned later is drawn with the same names
  for (eng::Object* root : world().roots()) {
    root->getAllInChildren(sprites, true);
    root->getAllInChildren(images, true);
    root->getAllInChildren(particles, true);
    root->getAllInChildren(stores, true);
  }
  for (auto* s : sprites) named.insert(s->sprite);
  for (auto* i : images) named.insert(i->sprite);
  for (auto* p : particles) named.insert(p->sprite);
  for (auto* s : stores) named.insert(s->knife.begin(), s->knife.end());
  named.erase("");  // a plain colour
  ASSERT_FALSE(named.empty());
  for (const std::string& name : named) EXPECT_NE(engine.sprites.find(name), nullptr) << name;
}

}  // namespace
