/*
 * Runs posted jobs one by one on its own thread and lets the poster wait for them by number.
 * post() numbers jobs from 1 and queues them; loop() publishes the last finished number, which
 * waitFor() sleeps on. outstanding_ needs no lock, as the worker never touches it.
 */
#include "engine/ads/AdWorker.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace eng::ads {

AdWorker::AdWorker() : thread_([this] { loop(); }) {}

AdWorker::~AdWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void AdWorker::post(double due, std::function<void()> job) {
  const uint64_t number = ++posted_;
  outstanding_.push_back({number, due});
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({number, std::move(job)});
  }
  wake_.notify_one();
}

void AdWorker::settle(double now) {
  // Jobs finish in number order, so waiting for the highest due number covers those before it; 0
  // means none is due.
  uint64_t needed = 0;
  for (const Outstanding& o : outstanding_)
    if (isDue(o.due, now)) needed = std::max(needed, o.number);
  if (needed) waitFor(needed);
}

void AdWorker::drain() {
  if (posted_) waitFor(posted_);
}

uint64_t AdWorker::failedJobs() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void AdWorker::waitFor(uint64_t number) {
  uint64_t done;
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return finishedUpTo_ >= number; });
    done = finishedUpTo_;
  }
  while (!outstanding_.empty() && outstanding_.front().number <= done) outstanding_.pop_front();
}

void AdWorker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    bool ok = true;
    try {
      job.run();
    } catch (...) {
      ok = false;
    }
    lock.lock();
    if (!ok) ++failed_;
    // Advances after a throw too, or waitFor() would never return for that job.
    finishedUpTo_ = job.number;
    finished_.notify_all();
  }
}

}  // namespace eng::ads
