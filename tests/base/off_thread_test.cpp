#include "base/off_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace karbex::test {
namespace {

// A caller's event loop of the plainest kind: a queue of calls that run() works through on this
// thread until quit; what is left when the run is over is dropped, as the window's frame does.
class QueueLoop {
 public:
  CallerLoop Loop() {
    return {[this](std::function<void()> call) {
              {
                std::lock_guard lock(mutex_);
                calls_.push_back(std::move(call));
                longest_ = std::max(longest_, calls_.size());
              }
              wake_.notify_one();
            },
            [this] { Run(); }, [this] { quit_ = true; }};
  }
  std::size_t Dropped() {
    std::lock_guard lock(mutex_);
    return calls_.size();
  }
  std::size_t Longest() {
    std::lock_guard lock(mutex_);
    return longest_;
  }

 private:
  void Run() {
    while (!quit_) {
      std::function<void()> call;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !calls_.empty(); });
        call = std::move(calls_.front());
        calls_.pop_front();
      }
      call();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> calls_;
  std::size_t longest_ = 0;
  bool quit_ = false;  // set and read on the loop's thread only
};

// The work runs on a thread of its own; its progress reaches the caller's thread, never more
// than one call waiting, the last figures shown; what it throws comes back; a work that ends
// before the loop turns still has its last figures shown and leaves nothing queued.
TEST(OffThread, ProgressReachesTheCallersThreadAndTheFailureComesBack) {
  const auto caller = std::this_thread::get_id();
  QueueLoop queue;
  std::vector<std::pair<std::size_t, std::size_t>> shown;
  std::thread::id ranOn;
  bool showOnCaller = true;
  constexpr std::size_t kSteps = 20000;
  const auto failure = RunOffThread(
      [&](const Progress& report) {
        ranOn = std::this_thread::get_id();
        for (std::size_t i = 1; i <= kSteps; ++i) report(i, kSteps);
        throw std::runtime_error("refused");
      },
      [&](std::size_t done, std::size_t total) {
        showOnCaller = showOnCaller && std::this_thread::get_id() == caller;
        shown.emplace_back(done, total);
      },
      queue.Loop());
  EXPECT_NE(ranOn, caller);
  EXPECT_TRUE(showOnCaller);
  ASSERT_FALSE(shown.empty());
  EXPECT_LE(queue.Longest(), 2u) << "one update waiting, and the quit";
  EXPECT_EQ(shown.back(), std::make_pair(kSteps, kSteps));
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1].first, shown[i].first);
  ASSERT_TRUE(failure);
  try {
    std::rethrow_exception(failure);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "refused");
  }

  for (int round = 0; round < 50; ++round) {
    QueueLoop quick;
    EXPECT_EQ(RunOffThread([](const Progress&) {}, [](std::size_t, std::size_t) {}, quick.Loop()),
              nullptr);
    EXPECT_EQ(quick.Dropped(), 0u) << "the quit is the last call queued";
  }
}

}  // namespace
}  // namespace karbex::test
