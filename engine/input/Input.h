#pragma once
// Input as the game reads it: touches, the primary mouse button, a few keys, drag axes.
// Fed once per frame from a FrameInput by the front end, the script player or the bot.
#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class Key { Escape, R, Space, Count };
bool keyFromName(std::string_view name, Key& out);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.f};  // screen pixels, origin bottom left
  glm::vec2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Began;
};

// What arrived since the last frame. Positions in screen pixels, origin bottom left.
struct PointerEvent {
  enum class Type { Down, Move, Up } type;
  glm::vec2 position{0.f};
  int fingerId = 0;
  bool isMouse = true;
};

struct KeyEvent {
  Key key;
  bool down;
};

struct FrameInput {
  double dt = 1.0 / 60.0;
  std::vector<PointerEvent> pointer;
  std::vector<KeyEvent> keys;
};

class Input {
public:
  // Phase 4 of the frame: what arrived becomes visible for this frame.
  void apply(const FrameInput& in);

  int touchCount() const { return int(touches_.size()); }
  const Touch& touch(int i) const { return touches_[size_t(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  bool mouseButton(int button = 0) const { return button == 0 && mouseHeld_; }
  bool mouseButtonDown(int button = 0) const { return button == 0 && mouseDown_; }
  bool mouseButtonUp(int button = 0) const { return button == 0 && mouseUp_; }
  glm::vec2 mousePosition() const { return mousePos_; }

  bool key(Key k) const { return held_[size_t(k)]; }
  bool keyDown(Key k) const { return down_[size_t(k)]; }
  bool keyUp(Key k) const { return up_[size_t(k)]; }

  // Drag amounts of this frame in screen pixels (the drag-input facility's horizontal and
  // vertical axes); zero while nothing is held.
  glm::vec2 drag() const { return drag_; }

  // Presses and releases of this frame, for widget hit-testing.
  const std::vector<PointerEvent>& events() const { return events_; }

private:
  std::vector<Touch> touches_;
  std::vector<PointerEvent> events_;
  bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
  glm::vec2 mousePos_{0.f};
  glm::vec2 drag_{0.f};
  std::array<bool, size_t(Key::Count)> held_{}, down_{}, up_{};
};

}  // namespace eng
