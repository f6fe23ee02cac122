#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

void Log::line(std::string_view text) {
  // A long session must not grow without bound: keep the newest lines for tests and the dump.
  constexpr size_t kKept = 20000;
  if (lines_.size() >= kKept) lines_.erase(lines_.begin(), lines_.begin() + kKept / 2);
  lines_.emplace_back(text);
  if (file_.is_open()) {
    file_ << text << '\n';
    file_.flush();
  }
  if (echo_) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

bool Log::copyTo(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  return file_.is_open();
}

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t Log::count(std::string_view fragment) const {
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
