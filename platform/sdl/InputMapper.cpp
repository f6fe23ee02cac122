/*
 * Translates each SDL event into at most one pointer or key entry appended to the frame input.
 * Presses are remembered in mouseHeld_ and fingers_, and handle() lets moves and releases through
 * only for a press it accepted, so events must arrive in the order they happened.
 */
#include "platform/sdl/InputMapper.h"

#include <optional>

namespace sdlfront {

namespace {
std::optional<eng::Key> keyOf(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return eng::Key::Escape;  // a phone's back key
    case SDL_SCANCODE_R: return eng::Key::R;
    case SDL_SCANCODE_SPACE: return eng::Key::Space;
    default: return std::nullopt;
  }
}
}  // namespace

int InputMapper::fingerFor(SDL_FingerID id) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  // With the mouse down the search starts at 1. If fingers 0 and 1 are down and 0 lifts, the next
  // finger gets 0 again.
  for (int n = mouseHeld_ ? 1 : 0;; ++n) {
    bool used = false;
    for (const auto& [sdl, ours] : fingers_) used = used || ours == n;
    if (!used) return fingers_[id] = n;
  }
}

bool InputMapper::handle(const SDL_Event& e, const WindowGeometry& g, eng::FrameInput& in) {
  using T = eng::PointerEvent::Type;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A finger may hold id 0 already (a touch screen with a mouse): the mouse then stays out.
      if (down && !mouseHeld_)
        for (const auto& [sdl, ours] : fingers_)
          if (ours == 0) return false;
      // The release of a refused press is dropped too, so the game sees no Up without its Down.
      if (!down && !mouseHeld_) return false;
      mouseHeld_ = down;
      const glm::vec2 p = windowToGame({float(e.button.x), float(e.button.y)}, g.window, g.drawable, g.area);
      in.pointer.push_back({down ? T::Down : T::Up, p, 0, true});
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return false;
      const glm::vec2 p = windowToGame({float(e.motion.x), float(e.motion.y)}, g.window, g.drawable, g.area);
      in.pointer.push_back({T::Move, p, 0, true});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // fingerFor gives an unknown finger a new id, so only a press may reach it without an entry
      // in the map.
      if (e.type != SDL_FINGERDOWN && !fingers_.count(e.tfinger.fingerId)) return false;
      const int id = fingerFor(e.tfinger.fingerId);
      const glm::vec2 p = normalisedToGame({e.tfinger.x, e.tfinger.y}, g.drawable, g.area);
      const T type = e.type == SDL_FINGERDOWN ? T::Down : e.type == SDL_FINGERUP ? T::Up : T::Move;
      in.pointer.push_back({type, p, id, false});
      // Erased after the Up is queued with its id, which is then free for the next finger.
      if (type == T::Up) fingers_.erase(e.tfinger.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return false;
      const std::optional<eng::Key> k = keyOf(e.key.keysym.scancode);
      if (!k) return false;
      in.keys.push_back({*k, e.type == SDL_KEYDOWN});
      return true;
    }
    default: return false;
  }
}

}  // namespace sdlfront
