#pragma once
// Whether a window opened now would be seen. SDL does not say: with no display it falls back to
// its offscreen driver by itself and a window "opens" that nobody sees, so a game started by
// mistake on a machine without a display plays on unseen and, without a stop option, for ever.
#include <string>

namespace sdlfront {

// What is missing for a visible window, as one line, or nothing when one can open. A video
// driver named in SDL_VIDEODRIVER is the user's own choice and is taken as it is (dummy and
// offscreen draw to nothing on purpose); otherwise a display must be named in DISPLAY or
// WAYLAND_DISPLAY, and SDL must reach it. A display it reached stays connected (SDL's video
// subsystem stays initialised) for the window that follows.
std::string displayProblem();

}  // namespace sdlfront
