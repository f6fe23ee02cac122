#pragma once
// The presentation touches of the scenes: motion and colour that make them look alive, and the
// run's camera shake. Kept apart from the scene builders so the effects can be tuned in one place.
#include <string>
#include <vector>

namespace eng {
class World;
class Object;
}  // namespace eng

namespace game {
class ShakeBehavior;
}

namespace scenes {

// Main game: the main camera's background cycles its hue, the music ignores the global volume, a
// translucent layer drifts upward over `background`, and a few props spin and tumble beside the
// title. Returns the props' root, "menuProps": world-space sprites that belong to the main menu,
// to be shown and hidden with it. `background` and `music` may be null.
eng::Object& addAmbience(eng::World& world, eng::Object* background, eng::Object* music);

// Free-knife run: the camera shakes when the run controller calls TriggerShake on a hit, and the
// backdrop sprite takes one of `pictures` on the first frame. Returns the shake, for the run
// controller's reference to it.
game::ShakeBehavior& addRunAmbience(eng::Object& camera, eng::Object& backdrop, std::vector<std::string> pictures);

}  // namespace scenes
