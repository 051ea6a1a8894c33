// Bounds blocking calls: a deadline is armed around each one, and when one passes before its
// call returns, the expiry action runs on the watchdog's own thread. The action unblocks the
// call (the bridge disposes its connection, so the call throws).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace karbex {

class Watchdog {
 public:
  explicit Watchdog(std::function<void()> onExpiry);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Armed for its lifetime. When any deadline passes, every call armed at that moment counts
  // as expired: the action ends them all.
  class Scope {
   public:
    Scope(Watchdog& watchdog, std::chrono::milliseconds limit);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    bool Expired() const;

   private:
    Watchdog& watchdog_;
    std::uint64_t id_;
  };

 private:
  struct Entry {
    std::chrono::steady_clock::time_point deadline;
    bool expired = false;
  };
  void Run();

  std::function<void()> onExpiry_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, Entry> armed_;
  std::uint64_t next_ = 0;
  std::chrono::steady_clock::time_point wakeAt_ = std::chrono::steady_clock::time_point::max();
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace karbex
