// Work retried on a thread of its own for a bounded time, free of UNO: the lifting of the locks
// a walk left (export/uno/lock_lifter.h) runs on it. The caller never waits for a try; the
// owner's end interrupts a try under way and joins the thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace karbex {

class BackgroundRetry {
 public:
  using Clock = std::chrono::steady_clock;
  // `attempt(until)` makes one try, which may wait until `until`, and says whether the work is
  // done (or there is nothing more to try); `interrupt` ends a try under way soon (from the
  // owner's thread, while it ends). A try that is not done is made again after `interval`.
  BackgroundRetry(std::function<bool(Clock::time_point until)> attempt,
                  std::function<void()> interrupt, std::chrono::milliseconds bound,
                  std::chrono::milliseconds interval);
  ~BackgroundRetry();
  BackgroundRetry(const BackgroundRetry&) = delete;
  BackgroundRetry& operator=(const BackgroundRetry&) = delete;

  // Tries from now on, until the bound has passed from now; a try under way goes on. Safe
  // from any thread; quiet when no thread can be had.
  void Start() noexcept;
  // Whether a thread of it runs now (for the tests).
  bool Running();

 private:
  void Run();

  const std::function<bool(Clock::time_point)> attempt_;
  const std::function<void()> interrupt_;
  const std::chrono::milliseconds bound_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  Clock::time_point until_{};
  bool stop_ = false;
  bool running_ = false;  // the thread is between its start and its end
  bool trying_ = false;   // an attempt is under way
  std::thread thread_;
};

}  // namespace karbex
