// The bound and the abort around every call into an instance, free of UNO: a deadline armed
// around each call, and an abort from any thread. Either gives up on the instance (the bridge
// disposes its connection and kills an instance of its own), so the call in progress returns.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <type_traits>
#include <utility>

#include "export/process/watchdog.h"

namespace karbex {

class BoundedCalls {
 public:
  // `giveUp` ends every call in progress; it runs on the watchdog's thread or the aborting one.
  explicit BoundedCalls(std::function<void()> giveUp) : giveUp_(std::move(giveUp)) {}
  BoundedCalls(const BoundedCalls&) = delete;
  BoundedCalls& operator=(const BoundedCalls&) = delete;

  // Runs `calls` under the limit. Once it is past, `notAnswering` throws; once aborted, the
  // call throws WordError "Работа с LibreOffice прервана."; what else `calls` throws goes to
  // `rethrow`, called inside the catch block (it rethrows, translated).
  template <typename F, typename NotAnswering, typename Rethrow>
  auto Run(std::chrono::milliseconds limit, F&& calls, NotAnswering&& notAnswering,
           Rethrow&& rethrow) -> decltype(calls());
  // Throws WordError "Работа с LibreOffice прервана." once aborted.
  void ThrowIfAborted() const;
  // Every call in progress and every later one fails, until ClearAbort. Safe from any thread.
  void Abort() noexcept;
  void ClearAbort() noexcept { aborted_ = false; }

 private:
  void GiveUp() noexcept;

  const std::function<void()> giveUp_;
  std::atomic<bool> aborted_{false};
  Watchdog watchdog_{[this] { GiveUp(); }};  // last: stopped before the rest goes
};

template <typename F, typename NotAnswering, typename Rethrow>
auto BoundedCalls::Run(std::chrono::milliseconds limit, F&& calls, NotAnswering&& notAnswering,
                       Rethrow&& rethrow) -> decltype(calls()) {
  ThrowIfAborted();
  Watchdog::Scope deadline(watchdog_, limit);
  try {
    if constexpr (std::is_void_v<decltype(calls())>) {
      calls();
      if (deadline.Expired()) notAnswering();
      return;
    } else {
      auto result = calls();
      if (deadline.Expired()) notAnswering();
      return result;
    }
  } catch (...) {
    if (deadline.Expired()) notAnswering();
    ThrowIfAborted();
    rethrow();
    throw;  // a rethrow that returned: the failure as it came
  }
}

}  // namespace karbex
