/*
 * Turns frame costs into numbered text rows that gather in memory and reach the disk as the buffer
 * fills or the file closes. The header goes out once, ahead of the first row, even if started()
 * was never called. A write error along the way surfaces only in close(); after it, file_ is null
 * and further calls do nothing.
 */
#include "app/FrameTimes.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace app {

namespace {
const auto kLoaded = std::chrono::steady_clock::now();
// Ten minutes of windowed lines in one buffer: the disk is touched a handful of times a run.
constexpr size_t kBuffer = size_t(1) << 20;
}  // namespace

double millisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
}

FrameTimes::FrameTimes(const std::string& path, Mode mode) : path_(path), mode_(mode) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) throw std::runtime_error("--frame-times: cannot write " + path + " (" + std::strerror(errno) + ")");
  buffer_ = std::make_unique<char[]>(kBuffer);
  // Must precede any output on the stream, and buffer_ must outlive it: the destructor's body
  // closes the file before members are freed.
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBuffer);
  std::fprintf(file_, "# tamblor frame times, %s\n", mode == Mode::Headless ? "headless" : "windowed");
}

FrameTimes::~FrameTimes() {
  // A run that ended in an error still leaves the frames it played.
  if (file_) std::fclose(file_);
}

void FrameTimes::started(double firstFrameMs, const std::string& description) {
  if (!file_ || headerDone_) return;
  headerDone_ = true;
  if (!description.empty()) std::fprintf(file_, "# %s\n", description.c_str());
  std::fprintf(file_, "# first_frame_ms %.3f\n", firstFrameMs);
  std::fputs(mode_ == Mode::Headless ? "# frame tick_ms\n" : "# frame tick_ms draw_ms present_ms work_ms interval_ms\n",
             file_);
}

void FrameTimes::frame(const FrameCost& c) {
  if (!file_) return;
  if (!headerDone_) started(millisecondsSinceStart());
  // Counted before printing, so the first row is frame 1.
  ++frames_;
  if (mode_ == Mode::Headless)
    std::fprintf(file_, "%ld %.4f\n", frames_, c.tickMs);
  else
    std::fprintf(file_, "%ld %.4f %.4f %.4f %.4f %.4f\n", frames_, c.tickMs, c.drawMs, c.presentMs, c.workMs,
                 c.intervalMs);
}

void FrameTimes::close() {
  if (!file_) return;
  // Read before fclose, which ends the stream; it catches earlier failed flushes, while fclose
  // reports the last one.
  const bool failed = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  // Cleared before the throw, so the destructor cannot close the stream twice.
  file_ = nullptr;
  if (failed || !closed) throw std::runtime_error("--frame-times: could not write every frame to " + path_);
}

}  // namespace app
