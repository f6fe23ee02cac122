#pragma once
// "who.what@frame" lines for tests of the frame order. Frames count from a chosen zero, so a row
// of a table can start in the middle of a run and still state its expectations as small frame
// numbers. The journal belongs to the test, so it outlives the components that write to it and
// stays readable after they are destroyed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace test {

struct FrameJournal {
  std::vector<std::string> lines;
  uint64_t zero = 0;

  static uint64_t now() { return eng::Engine::get().time.frameCount; }
  void add(const std::string& who, const std::string& what) {
    lines.push_back(who + "." + what + "@" + std::to_string(now() - zero));
  }
  // Forget what was written and count frames from the last one ticked.
  void restart() {
    lines.clear();
    zero = now();
  }
};

}  // namespace test
