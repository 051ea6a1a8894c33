#include "base/off_thread.h"

#include <atomic>
#include <thread>

namespace karbex {

std::exception_ptr RunOffThread(const std::function<void(const Progress&)>& work,
                                const Progress& show, const CallerLoop& loop) {
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::atomic<bool> updatePending{false};
  std::atomic<bool> finished{false};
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
    finished = true;
    loop.post(loop.quit);
  });
  // Finished already: its quit is queued but the loop need not turn for it.
  if (!finished) loop.run();
  worker.join();
  return failure;
}

}  // namespace karbex
