// The bound and the abort around a call into an instance, with a stand-in for the blocking call:
// it waits until the instance is given up, as a call on a disposed connection returns. Run also
// under ThreadSanitizer: the caller, the aborting thread and the watchdog's share the state.
#include "export/process/bounded_calls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/errors.h"
#include "export/process/messages.h"

namespace karbex {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// An instance that does not answer: a call blocks until the instance is given up.
class SilentInstance {
 public:
  void GiveUp() {
    std::lock_guard lock(mutex_);
    ++givenUp_;
    changed_.notify_all();
  }
  // The blocking call: tells that it runs, then waits (bounded) for the give-up and fails, as a
  // call on a disposed connection does.
  void Call() {
    std::unique_lock lock(mutex_);
    calling_ = true;
    changed_.notify_all();
    if (!changed_.wait_for(lock, seconds(60), [&] { return givenUp_ > 0; }))
      throw std::runtime_error("never given up");
    throw std::runtime_error("disposed");
  }
  bool WaitUntilCalling() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, seconds(60), [&] { return calling_; });
  }
  int GivenUp() {
    std::lock_guard lock(mutex_);
    return givenUp_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool calling_ = false;
  int givenUp_ = 0;
};

std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const WordError& e) {
    return "WordError: " + e.Message();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "";
}

const auto kNotAnswering = [] { throw WordError("not answering"); };
const auto kTranslate = [] {
  try {
    throw;
  } catch (const std::runtime_error& e) {
    throw WordError(std::string("translated: ") + e.what());
  }
};

TEST(BoundedCalls, AbortFromAnotherThreadEndsTheCallInProgressAndEveryLaterOne) {
  SilentInstance instance;
  BoundedCalls calls([&] { instance.GiveUp(); });
  std::thread aborter([&] {
    ASSERT_TRUE(instance.WaitUntilCalling());
    calls.Abort();
  });
  EXPECT_EQ(FailureOf([&] {
              calls.Run(
                  seconds(600), [&] { instance.Call(); }, kNotAnswering, kTranslate);
            }),
            "WordError: " + std::string(kAborted));
  aborter.join();
  EXPECT_EQ(instance.GivenUp(), 1);
  bool ran = false;
  EXPECT_EQ(FailureOf([&] {
              calls.Run(
                  seconds(1), [&] { ran = true; }, kNotAnswering, kTranslate);
            }),
            "WordError: " + std::string(kAborted));
  EXPECT_FALSE(ran);
  // Once the work it was for is over, calls go on.
  calls.ClearAbort();
  EXPECT_EQ(calls.Run(
                seconds(60), [] { return 7; }, kNotAnswering, kTranslate),
            7);
}

TEST(BoundedCalls, ACallPastItsLimitIsGivenUpOnTheWatchdogsThreadAndSaysSo) {
  SilentInstance instance;
  BoundedCalls calls([&] { instance.GiveUp(); });
  EXPECT_EQ(FailureOf([&] {
              calls.Run(
                  milliseconds(20), [&] { instance.Call(); }, kNotAnswering, kTranslate);
            }),
            "WordError: not answering");
  EXPECT_EQ(instance.GivenUp(), 1);
  // Not aborted: the next call runs.
  EXPECT_EQ(calls.Run(
                seconds(60), [] { return 7; }, kNotAnswering, kTranslate),
            7);
}

TEST(BoundedCalls, AFailureWithinTheLimitIsTranslatedAndNothingIsGivenUp) {
  SilentInstance instance;
  BoundedCalls calls([&] { instance.GiveUp(); });
  EXPECT_EQ(FailureOf([&] {
              calls.Run(
                  seconds(60), [] { throw std::runtime_error("refused"); }, kNotAnswering,
                  kTranslate);
            }),
            "WordError: translated: refused");
  EXPECT_EQ(instance.GivenUp(), 0);
}

}  // namespace
}  // namespace karbex
