#pragma once
// How a network's answers reach its host, and when.
//
// A network works out an answer on its own worker thread and hands it to the host's AnswerPort
// as a closure stamped with the moment it is due (unscaled seconds since start) and an order.
// The host decides where it runs; MainThreadAnswers, the usual host side, keeps every answer
// until the main thread's frame asks for those that are due, so an answer always lands on the
// first frame at or after its moment whatever the worker's speed, and one seed and input still
// give one run. The order breaks ties: it is taken on the main thread when the request is made,
// so requests answered at the same moment answer in the order they were made.
//
// A request has one answer. A network that calls back twice (a real one may, on a retry inside
// it) would otherwise pay a video twice, so MainThreadAnswers takes the first answer of each order
// and drops any later one with the same order, remembering the last kRememberedOrders it took.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace eng::ads {

struct AnswerStamp {
  double due = 0;      // unscaled seconds since start
  uint64_t order = 0;  // from nextAnswerOrder(), on the main thread
};

// A process-wide counter, so that the answers of both networks order among themselves.
uint64_t nextAnswerOrder();

class AnswerPort {
public:
  virtual ~AnswerPort() = default;
  // Called from any thread.
  virtual void handOver(AnswerStamp stamp, std::function<void()> answer) = 0;
};

class MainThreadAnswers : public AnswerPort {
public:
  void handOver(AnswerStamp stamp, std::function<void()> answer) override;

  // Main thread: runs every answer due by `now`, by due time, then order, then arrival. Answers
  // handed over meanwhile wait for the next call, as nothing scheduled in a frame runs in it.
  size_t release(double now);
  size_t waiting() const;
  // Drops what is waiting (the host is going away).
  void clear();
  // Second answers of one request, dropped so far.
  uint64_t duplicatesDropped() const;

  static constexpr size_t kRememberedOrders = 4096;

private:
  struct Entry {
    AnswerStamp stamp;
    uint64_t arrival;
    std::function<void()> answer;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  uint64_t arrivals_ = 0;
  std::unordered_set<uint64_t> taken_;
  std::deque<uint64_t> takenInOrder_;  // oldest first, to forget past kRememberedOrders
  uint64_t duplicates_ = 0;
};

}  // namespace eng::ads
