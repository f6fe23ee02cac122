#pragma once
// The interface art of the free-knife run's panels: the daily gift, the level list, the tick of
// a claimed day and the jug that counts the run's currency. registerArt (ArtCatalogue.cpp) calls
// this with the rest of the art.
namespace eng {
class SpriteCatalogue;
}

namespace scenes {

void registerRunPanelArt(eng::SpriteCatalogue& sprites);

}  // namespace scenes
