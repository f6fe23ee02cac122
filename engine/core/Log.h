#pragma once
// The debug log: plain lines. The game writes what it wants a maintainer to see; the command line
// can copy every line to a file, and tests read the recorded lines back.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
  void line(std::string_view text);
  // Copies every later line to this file, one line each.
  bool copyTo(const std::string& path);
  void setEcho(bool toStderr) { echo_ = toStderr; }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear() { lines_.clear(); }

private:
  std::vector<std::string> lines_;
  std::ofstream file_;
  bool echo_ = false;
};

}  // namespace eng
