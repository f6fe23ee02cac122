#pragma once
// The main menu's share and rate controls, and what they need: the share component with its
// texts and the links, which are settings kept in one place.
namespace eng {
class World;
class Object;
}  // namespace eng

namespace scenes {

// Adds the controls to `parent` (the main menu's content).
void buildShareControls(eng::World& w, eng::Object& parent);

}  // namespace scenes
