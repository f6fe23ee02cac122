#include "scenes/RunArt.h"

#include <string>

#include "engine/render/SpriteCatalogue.h"

namespace scenes {

namespace {

// Canvas units, as the rest of the interface art.
struct Entry {
  const char* name;
  float w, h;
};

constexpr Entry kRunPanelArt[] = {
    {"icon_gift", 120, 124},
    {"icon_levels", 120, 124},
    {"icon_tick", 100, 100},
    {"icon_jug", 100, 100},
};

}  // namespace

void registerRunPanelArt(eng::SpriteCatalogue& sprites) {
  for (const Entry& e : kRunPanelArt) sprites.add(e.name, {std::string(e.name) + ".svg", {e.w, e.h}, 0.f});
}

}  // namespace scenes
