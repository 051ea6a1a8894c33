#include "export/process/background_retry.h"

#include <system_error>
#include <utility>

namespace karbex {

namespace {

// While the owner ends: how often a try under way is interrupted until it has returned (one
// that began just after an interrupt is ended by the next).
constexpr auto kInterruptAgain = std::chrono::milliseconds(20);

}  // namespace

BackgroundRetry::BackgroundRetry(std::function<bool(Clock::time_point)> attempt,
                                 std::function<void()> interrupt, std::chrono::milliseconds bound,
                                 std::chrono::milliseconds interval)
    : attempt_(std::move(attempt)),
      interrupt_(std::move(interrupt)),
      bound_(bound),
      interval_(interval) {}

BackgroundRetry::~BackgroundRetry() {
  std::unique_lock lock(mutex_);
  stop_ = true;
  wake_.notify_all();
  while (running_ && trying_) {
    lock.unlock();
    if (interrupt_) interrupt_();
    lock.lock();
    wake_.wait_for(lock, kInterruptAgain, [&] { return !running_ || !trying_; });
  }
  auto thread = std::move(thread_);
  lock.unlock();
  if (thread.joinable()) thread.join();
}

void BackgroundRetry::Start() noexcept {
  try {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    until_ = Clock::now() + bound_;
    if (running_) return;
    if (thread_.joinable()) thread_.join();  // it has ended: nothing to wait for
    running_ = true;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      running_ = false;
    }
  } catch (const std::system_error&) {
    // No lock to be had: no try, as with no thread.
  }
}

bool BackgroundRetry::Running() {
  std::lock_guard lock(mutex_);
  return running_;
}

void BackgroundRetry::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_ && Clock::now() < until_) {
    const auto until = until_;
    trying_ = true;
    lock.unlock();
    bool done = true;
    try {
      done = attempt_(until);
    } catch (...) {
      done = false;  // an attempt's failure is a try that did not get there
    }
    lock.lock();
    trying_ = false;
    wake_.notify_all();
    if (done) break;
    wake_.wait_for(lock, interval_, [&] { return stop_; });
  }
  running_ = false;
  wake_.notify_all();
}

}  // namespace karbex
