#pragma once
// The thread a network works on: requests go in as jobs, in order, and run there one by one.
//
// Each job carries the moment its answer is due. The worker may run ahead of the game; the main
// thread's settle(now) is what makes a frame wait for a job due by then that the worker has not
// got to yet, so the frame at the due moment always has the answer in hand.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng::ads {

class AdWorker {
public:
  AdWorker();
  // Jobs not yet run are dropped; the one running is finished first.
  ~AdWorker();
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  // Main thread. A job must not throw: one that does is counted in failedJobs() and skipped.
  void post(double due, std::function<void()> job);
  // Main thread: returns once every job due at or before `now` has run.
  void settle(double now);
  // Main thread: returns once every job posted so far has run.
  void drain();
  uint64_t failedJobs() const;

private:
  struct Job {
    uint64_t number;
    std::function<void()> run;
  };
  void loop();
  void waitFor(uint64_t number);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Job> queue_;
  uint64_t finishedUpTo_ = 0;
  uint64_t failed_ = 0;
  bool stopping_ = false;

  // Main thread only: the jobs not yet known to have run, with their due times.
  struct Outstanding {
    uint64_t number;
    double due;
  };
  std::deque<Outstanding> outstanding_;
  uint64_t posted_ = 0;

  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace eng::ads
