/*
 * Queues answers under a mutex until release() runs those due. handOver() drops an answer whose
 * order number it still remembers; release() sorts the due ones by time, then order, then arrival,
 * so within one call the threads' timing does not decide between different stamps. Numbers from
 * nextAnswerOrder() are unique across threads.
 */
#include "engine/ads/AnswerPort.h"

#include <algorithm>
#include <atomic>

#include "engine/time/Time.h"

namespace eng::ads {

uint64_t nextAnswerOrder() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void MainThreadAnswers::handOver(AnswerStamp stamp, std::function<void()> answer) {
  std::lock_guard lock(mutex_);
  if (!taken_.insert(stamp.order).second) {
    ++duplicates_;
    return;
  }
  takenInOrder_.push_back(stamp.order);
  // Forgets the oldest number in both containers together, which bounds them and keeps them in
  // step.
  if (takenInOrder_.size() > kRememberedOrders) {
    taken_.erase(takenInOrder_.front());
    takenInOrder_.pop_front();
  }
  entries_.push_back({stamp, arrivals_++, std::move(answer)});
}

size_t MainThreadAnswers::release(double now) {
  std::vector<Entry> due;
  {
    std::lock_guard lock(mutex_);
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [now](const Entry& e) { return !isDue(e.stamp.due, now); });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
    entries_.erase(split, entries_.end());
  }
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    if (a.stamp.due != b.stamp.due) return a.stamp.due < b.stamp.due;
    if (a.stamp.order != b.stamp.order) return a.stamp.order < b.stamp.order;
    return a.arrival < b.arrival;
  });
  // Run outside the lock: an answer may make a new request, whose answer is handed over later.
  for (Entry& e : due) e.answer();
  return due.size();
}

size_t MainThreadAnswers::waiting() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

uint64_t MainThreadAnswers::duplicatesDropped() const {
  std::lock_guard lock(mutex_);
  return duplicates_;
}

void MainThreadAnswers::clear() {
  // Outlives the lock, so the dropped answers are destroyed with the mutex free. taken_ is left
  // alone, so numbers still remembered there go on being refused.
  std::vector<Entry> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(entries_);
  }
}

}  // namespace eng::ads
