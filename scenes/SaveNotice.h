#pragma once
// The notice that tells the player their progress is not being saved, or that a damaged save was
// replaced: a small card near the top of the screen, on a canvas of its own above every other,
// so no panel of the game hides it and it covers no more of play than the card itself.
namespace eng {
class World;
}  // namespace eng

namespace scenes {

void buildSaveNotice(eng::World& w);

}  // namespace scenes
