#include "platform/sdl/DisplayProbe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace sdlfront {

namespace {

bool named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

constexpr const char* kUseHeadless = "; run with --headless to play without a window";

}  // namespace

std::string displayProblem() {
  if (named("SDL_VIDEODRIVER")) return {};
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY"))
    return std::string("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)") + kUseHeadless;
  // Named, but maybe gone: the X server of a closed session, a mistyped name. With only DISPLAY
  // set, X alone is asked: SDL's other drivers would print their own complaints on the way, and
  // its offscreen driver would answer for a display that is not there.
  const bool wayland = named("WAYLAND_DISPLAY");
  const std::string which = std::getenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
  if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const bool reached = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!reached) return "cannot reach the display " + which + " (" + SDL_GetError() + ")" + kUseHeadless;
  const char* current = SDL_GetCurrentVideoDriver();
  const bool visible = current && std::strcmp(current, "offscreen") != 0 && std::strcmp(current, "dummy") != 0;
  if (!visible) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "cannot reach the display " + which + kUseHeadless;
  }
  // Left connected: the window's session takes this connection over, where a second one would
  // cost the start-up as much again.
  return {};
}

}  // namespace sdlfront
