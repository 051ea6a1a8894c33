// Work retried in the background: tried again until done or past its bound, never waited for
// by the caller, and ended with its owner even while a try is stuck.
#include "export/process/background_retry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace karbex {
namespace {

using std::chrono::milliseconds;

// Waits for the retry's thread to end by itself; false when it is still running after a bound
// no machine needs.
bool EndsByItself(BackgroundRetry& retry) {
  for (int i = 0; i < 6000 && retry.Running(); ++i) std::this_thread::sleep_for(milliseconds(10));
  return !retry.Running();
}

TEST(BackgroundRetry, TriesAgainUntilDoneOrPastItsBound) {
  struct Case {
    const char* name;
    int doneAt;  // the try that is done; 0: none is
    milliseconds bound;
    int tries;  // made in all; -1: at least one
  };
  const Case cases[] = {{"done at the third", 3, milliseconds(3600000), 3},
                        {"done at once", 1, milliseconds(3600000), 1},
                        {"never done, gives up", 0, milliseconds(50), -1},
                        {"no time at all", 1, milliseconds(0), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> tries{0};
    BackgroundRetry retry([&](BackgroundRetry::Clock::time_point) { return ++tries == c.doneAt; },
                          {}, c.bound, milliseconds(1));
    retry.Start();
    EXPECT_TRUE(EndsByItself(retry));
    if (c.tries >= 0)
      EXPECT_EQ(tries.load(), c.tries);
    else
      EXPECT_GE(tries.load(), 1);
  }
}

TEST(BackgroundRetry, AFailingTryIsTriedAgain) {
  std::atomic<int> tries{0};
  BackgroundRetry retry(
      [&](BackgroundRetry::Clock::time_point) {
        if (++tries < 3) throw std::runtime_error("not yet");
        return true;
      },
      {}, milliseconds(3600000), milliseconds(1));
  retry.Start();
  EXPECT_TRUE(EndsByItself(retry));
  EXPECT_EQ(tries.load(), 3);
}

// A try stuck until it is interrupted (a connection to a stopped instance) does not keep its
// owner: the end interrupts it, also one that began after an interrupt, and joins.
TEST(BackgroundRetry, ItsOwnersEndInterruptsAStuckTry) {
  std::mutex mutex;
  std::condition_variable changed;
  int interrupts = 0;
  bool entered = false;
  int tries = 0;
  auto retry = std::make_unique<BackgroundRetry>(
      [&](BackgroundRetry::Clock::time_point) {
        std::unique_lock lock(mutex);
        ++tries;
        entered = true;
        changed.notify_all();
        // Only an interrupt made after the try began ends it.
        const int before = interrupts;
        changed.wait(lock, [&] { return interrupts > before; });
        return false;
      },
      [&] {
        std::lock_guard lock(mutex);
        ++interrupts;
        changed.notify_all();
      },
      milliseconds(3600000), milliseconds(0));
  retry->Start();
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered; });
  }
  retry.reset();
  std::lock_guard lock(mutex);
  EXPECT_GE(interrupts, 1);
  EXPECT_GE(tries, 1);
}

TEST(BackgroundRetry, StartsFromAnyThreadMakeOneThreadAtATime) {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::atomic<int> tries{0};
  BackgroundRetry retry(
      [&](BackgroundRetry::Clock::time_point) {
        if (++inside > 1) overlapped = true;
        ++tries;
        --inside;
        return true;
      },
      {}, milliseconds(3600000), milliseconds(0));
  std::vector<std::thread> starters;
  for (int t = 0; t < 4; ++t)
    starters.emplace_back([&] {
      for (int i = 0; i < 200; ++i) retry.Start();
    });
  for (auto& starter : starters) starter.join();
  EXPECT_TRUE(EndsByItself(retry));
  EXPECT_FALSE(overlapped);
  EXPECT_GE(tries.load(), 1);
}

}  // namespace
}  // namespace karbex
