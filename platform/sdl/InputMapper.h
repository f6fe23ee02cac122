#pragma once
// SDL's events as the engine's frame input: the left mouse button is finger 0, touches are
// fingers too, and the back key, R and Space are the keys the game knows.
//
// The game reads button 0 and finger 0 alike, as a phone's first touch, so the first finger down
// gets id 0 unless the mouse holds it, and later ones the lowest free id. The mouse events SDL
// makes up from touches are dropped: the finger already said it.
#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/input/Input.h"
#include "platform/sdl/Geometry.h"

namespace sdlfront {

struct WindowGeometry {
  glm::ivec2 window{0};    // points
  glm::ivec2 drawable{0};  // pixels
  Area area;
};

class InputMapper {
public:
  // Adds what the event means to the game to `in`; true when it was input.
  bool handle(const SDL_Event& e, const WindowGeometry& g, eng::FrameInput& in);

private:
  int fingerFor(SDL_FingerID id);
  bool mouseHeld_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace sdlfront
