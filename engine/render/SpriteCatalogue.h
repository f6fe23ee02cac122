#pragma once
// The art the game draws, by name: where each sprite's vector file is and its size in world
// units at scale 1 (for sprites) or canvas units (for interface images). The game fills it;
// front ends rasterise the files at the size they are drawn; layout code asks for sizes.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

struct SpriteInfo {
  std::string file;        // path relative to the assets folder
  glm::vec2 size{1.f};     // the art's own proportions, in its own units
  // Nine-slice border in the art's units (panels and buttons stretch without smearing corners).
  float border = 0.f;
};

class SpriteCatalogue {
public:
  void add(std::string name, SpriteInfo info) { sprites_[std::move(name)] = std::move(info); }
  const SpriteInfo* find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : &it->second;
  }
  std::optional<glm::vec2> size(std::string_view name) const {
    if (const SpriteInfo* s = find(name)) return s->size;
    return std::nullopt;
  }
  const std::map<std::string, SpriteInfo>& all() const { return sprites_; }

private:
  std::map<std::string, SpriteInfo> sprites_;
};

}  // namespace eng
