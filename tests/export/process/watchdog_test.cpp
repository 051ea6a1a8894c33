#include "export/process/watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace karbex {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Counts the expiry actions and lets the test wait for the next one.
class Expiries {
 public:
  void operator()() {
    std::lock_guard lock(mutex_);
    ++count_;
    thread_ = std::this_thread::get_id();
    changed_.notify_all();
  }
  // True when at least `n` actions ran within `limit`.
  bool Reach(int n, milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return count_ >= n; });
  }
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  std::thread::id Thread() {
    std::lock_guard lock(mutex_);
    return thread_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
  std::thread::id thread_;
};

TEST(Watchdog, ACallWithinItsLimitIsLeftAlone) {
  Expiries expiries;
  Watchdog watchdog([&] { expiries(); });
  {
    Watchdog::Scope scope(watchdog, milliseconds(5000));
    EXPECT_FALSE(scope.Expired());
  }
  // The deadline went with the scope: nothing fires for it later.
  Watchdog::Scope later(watchdog, milliseconds(5000));
  EXPECT_FALSE(expiries.Reach(1, milliseconds(200)));
  EXPECT_FALSE(later.Expired());
}

// A blocked call: the action runs on the watchdog's thread (the caller is stuck), every call
// armed then counts as expired, and while one stays armed the action comes again.
TEST(Watchdog, APassedDeadlineRunsTheActionElsewhereAndAgainWhileStillArmed) {
  Expiries expiries;
  Watchdog watchdog([&] { expiries(); });
  Watchdog::Scope longer(watchdog, milliseconds(60000));
  const auto start = Clock::now();
  Watchdog::Scope blocked(watchdog, milliseconds(50));
  ASSERT_TRUE(expiries.Reach(1, milliseconds(5000)));
  EXPECT_GE(Clock::now() - start, milliseconds(50));
  EXPECT_NE(expiries.Thread(), std::this_thread::get_id());
  EXPECT_TRUE(blocked.Expired());
  EXPECT_TRUE(longer.Expired());
  EXPECT_TRUE(expiries.Reach(2, milliseconds(5000))) << "no second action for a call still armed";
}

// An earlier deadline armed while the watchdog waits for a later one is not missed.
TEST(Watchdog, AnEarlierDeadlineWakesTheWait) {
  Expiries expiries;
  Watchdog watchdog([&] { expiries(); });
  Watchdog::Scope late(watchdog, milliseconds(60000));
  std::this_thread::yield();
  Watchdog::Scope early(watchdog, milliseconds(30));
  EXPECT_TRUE(expiries.Reach(1, milliseconds(5000)));
}

TEST(Watchdog, EndsWithoutWaitingForAnArmedDeadline) {
  Expiries expiries;
  const auto start = Clock::now();
  {
    Watchdog watchdog([&] { expiries(); });
    Watchdog::Scope scope(watchdog, milliseconds(60000));
  }
  EXPECT_LT(Clock::now() - start, milliseconds(5000));
  EXPECT_EQ(expiries.Count(), 0);
}

}  // namespace
}  // namespace karbex
