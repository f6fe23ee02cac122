/*
 * Rebuilds the per-frame input state from a batch of events. apply first clears the one-frame
 * flags and the drag, drops finished touches and settles the rest; then it replays pointer events
 * in order, and keys last. Held buttons, held keys and the mouse position carry over between
 * frames.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

bool keyFromName(std::string_view name, Key& out) {
  if (name == "escape") out = Key::Escape;
  else if (name == "r") out = Key::R;
  else if (name == "space") out = Key::Space;
  else return false;
  return true;
}

void Input::apply(const FrameInput& in) {
  events_ = in.pointer;
  mouseDown_ = mouseUp_ = false;
  down_.fill(false);
  up_.fill(false);
  drag_ = glm::vec2(0.f);

  // Touches that ended last frame are gone; the others are stationary until moved.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.f);
  }

  for (const PointerEvent& e : in.pointer) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    switch (e.type) {
      case PointerEvent::Type::Down:
        if (it == touches_.end()) touches_.push_back({e.fingerId, e.position, glm::vec2(0.f), TouchPhase::Began});
        if (e.fingerId == 0) {
          mouseDown_ = mouseHeld_ = true;
          mousePos_ = e.position;
        }
        break;
      case PointerEvent::Type::Move:
        if (it != touches_.end()) {
          it->deltaPosition += e.position - it->position;
          // A touch that begins and moves within one frame still reads Began; its movement shows
          // in deltaPosition.
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
          // Must come before the position is overwritten: x going 10, 14, 20 in one frame adds 4 +
          // 6 = 10 pixels.
          if (e.fingerId == 0) drag_ += e.position - it->position;
          it->position = e.position;
        }
        if (e.fingerId == 0) mousePos_ = e.position;
        break;
      case PointerEvent::Type::Up:
        if (it != touches_.end()) {
          // The ended touch stays listed for this frame so readers can see the phase; the next
          // apply erases it.
          it->phase = TouchPhase::Ended;
          it->position = e.position;
        }
        if (e.fingerId == 0) {
          mouseUp_ = true;
          mouseHeld_ = false;
          mousePos_ = e.position;
        }
        break;
    }
  }
  // Touch-driven platforms report no mouse: only real mouse events or finger 0 count as button 0.
  for (const KeyEvent& k : in.keys) {
    const size_t i = size_t(k.key);
    // Comparing with the held state keeps a repeated down event from counting as a new press. A
    // press and release in one frame set both flags.
    if (k.down && !held_[i]) down_[i] = true;
    if (!k.down && held_[i]) up_[i] = true;
    held_[i] = k.down;
  }
}

}  // namespace eng
