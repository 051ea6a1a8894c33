#include "ui/held_work.h"

#include <QEventLoop>
#include <atomic>
#include <thread>

namespace karbex::ui {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// Runs `work` on a thread of its own while this thread's event loop goes on, so the window
// repaints; the progress the work reports reaches `view` on this thread. Returns what the work
// threw.
std::exception_ptr RunOffThread(const std::function<void(const WalkProgress&)>& work,
                                WalkProgressView& view) {
  QObject context;  // pending calls into this frame go with it
  QEventLoop loop;
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::atomic<bool> updatePending{false};
  std::atomic<bool> finished{false};
  std::exception_ptr failure;

  const WalkProgress report = [&](std::size_t d, std::size_t t) {
    total = t;
    done = d;
    // One update waits at a time; it shows the latest figures when it runs.
    if (updatePending.exchange(true)) return;
    QMetaObject::invokeMethod(
        &context,
        [&] {
          updatePending = false;
          view.Report(done, total);
        },
        Qt::QueuedConnection);
  };
  std::thread worker([&] {
    try {
      work(report);
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
    QMetaObject::invokeMethod(
        &context, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  if (!finished) loop.exec();
  worker.join();
  return failure;
}

}  // namespace karbex::ui
