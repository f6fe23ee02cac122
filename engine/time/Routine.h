#pragma once
// Timed routines as C++20 coroutines. A routine reads as a script of steps and waits:
//
//   eng::Routine Boss::arrive() {
//     show();
//     co_await eng::seconds(2);
//     shoot();
//     co_await eng::nextFrame();
//   }
//
// The scheduler owns a started routine, resumes it when its wait is over and destroys it when the
// routine ends or its object is deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame };

class Routine {
public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double amount = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return bool(h_); }

private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct Wait {
  WaitKind kind;
  double amount = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().amount = amount;
  }
  void await_resume() const noexcept {}
};

// Seconds of scaled game time: stands still while the time scale is 0.
inline Wait seconds(double s) { return {WaitKind::Seconds, s}; }
// Seconds of unscaled real time.
inline Wait realSeconds(double s) { return {WaitKind::RealSeconds, s}; }
inline Wait nextFrame() { return {WaitKind::NextFrame}; }
inline Wait endOfFrame() { return {WaitKind::EndOfFrame}; }

}  // namespace eng
