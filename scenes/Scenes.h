#pragma once
// The game's scenes by build index. Builders are the only code that wires objects together.
namespace eng {
class Engine;
}

namespace scenes {
void registerScenes(eng::Engine& engine);
}
