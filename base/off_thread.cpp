#include "base/off_thread.h"

#include <atomic>
#include <thread>

namespace karbex {

std::exception_ptr RunOffThread(const std::function<void(const Progress&)>& work,
                                const Progress& show, const CallerLoop& loop) {
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::atomic<bool> updatePending{false};
  std::exception_ptr failure;

  const Progress report = [&](std::size_t d, std::size_t t) {
    total = t;
    done = d;
    if (updatePending.exchange(true)) return;
    loop.post([&] {
      updatePending = false;
      show(done, total);
    });
  };
  std::thread worker([&] {
    try {
      work(report);
    } catch (...) {
      failure = std::current_exception();
    }
    loop.post(loop.quit);
  });
  // Turned even when the work has finished already: its last figures and its quit are queued.
  loop.run();
  worker.join();
  return failure;
}

}  // namespace karbex
