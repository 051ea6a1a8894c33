#include "export/process/watchdog.h"

#include <algorithm>
#include <utility>

namespace karbex {

using Clock = std::chrono::steady_clock;

namespace {
constexpr auto kRepeat = std::chrono::milliseconds(500);
}  // namespace

Watchdog::Watchdog(std::function<void()> onExpiry) : onExpiry_(std::move(onExpiry)) {}

Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

Watchdog::Scope::Scope(Watchdog& watchdog, std::chrono::milliseconds limit) : watchdog_(watchdog) {
  const auto deadline = Clock::now() + limit;
  std::lock_guard lock(watchdog_.mutex_);
  id_ = watchdog_.next_++;
  watchdog_.armed_.emplace(id_, Entry{deadline});
  if (!watchdog_.thread_.joinable()) watchdog_.thread_ = std::thread([&w = watchdog_] { w.Run(); });
  // Deadlines mostly come later than the one waited for; only an earlier one needs a wake-up.
  if (deadline < watchdog_.wakeAt_) watchdog_.changed_.notify_all();
}

Watchdog::Scope::~Scope() {
  std::lock_guard lock(watchdog_.mutex_);
  watchdog_.armed_.erase(id_);
}

bool Watchdog::Scope::Expired() const {
  std::lock_guard lock(watchdog_.mutex_);
  const auto entry = watchdog_.armed_.find(id_);
  return entry != watchdog_.armed_.end() && entry->second.expired;
}

void Watchdog::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    auto earliest = Clock::time_point::max();
    for (const auto& [id, entry] : armed_) earliest = std::min(earliest, entry.deadline);
    if (const auto now = Clock::now(); earliest != Clock::time_point::max() && now >= earliest) {
      // A call that is still armed after the action may have started a new blocking step (a
      // new connection): the action runs again for it a little later.
      for (auto& [id, entry] : armed_) {
        entry.expired = true;
        entry.deadline = now + kRepeat;
      }
      lock.unlock();
      onExpiry_();
      lock.lock();
      continue;
    }
    wakeAt_ = earliest;
    if (earliest == Clock::time_point::max())
      changed_.wait(lock);
    else
      changed_.wait_until(lock, earliest);
    wakeAt_ = Clock::time_point::max();
  }
}

}  // namespace karbex
