// Start-up of the program against a bare Qt Widgets window shown the same way, side by side:
// the time from starting the process to the window's first paint, and the peak resident memory.
//   ui_startup_bench [rounds]
// Each round starts this executable once per kind of window, one after the other, so that all
// see the same machine state; the child tells its first paint through a pipe. Besides the bare
// window, "text" is the same window with one label: the least any window showing text pays,
// since the first text initialises the font configuration.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "flow/decimal_separator.h"
#include "ui/application.h"
#include "ui/program.h"

extern char** environ;

namespace {

// The peak memory is taken over the whole start-up: up to the title picture's reveal.
constexpr int kStartUpMs = 700;

// The first paint of the watched window: tell the parent; the child ends after the start-up.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(int fd) : fd_(fd) {
    QTimer::singleShot(kStartUpMs, qApp, &QCoreApplication::quit);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, [this] {
        const char byte = 1;
        if (write(fd_, &byte, 1) != 1) std::perror("write");
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int fd_;
  bool done_ = false;
};

class SilentMessenger : public karbex::Messenger {
 public:
  void Show(karbex::MessageKind, const std::string& text) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
};

enum class Kind { Bare, Text, Program };
constexpr const char* kKindNames[] = {"bare", "text", "karbex"};

int RunChild(Kind kind, int fd, int argc, char** argv) {
  if (kind != Kind::Program) {
    QApplication app(argc, argv);
    FirstPaint watcher(fd);
    QWidget window;
    window.setFixedSize(702, 505);
    if (kind == Kind::Text) new QLabel(QStringLiteral("Karbex 2004"), &window);
    window.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
  }
  karbex::ui::PrepareApplication();
  QApplication app(argc, argv);
  FirstPaint watcher(fd);
  karbex::ui::ConfigureApplication(app);
  SilentMessenger messenger;
  karbex::ui::Program windows(messenger, karbex::LocaleDecimalSeparator());
  windows.form1().installEventFilter(&watcher);
  windows.form1().show();
  return QApplication::exec();
}

struct Sample {
  double ms;
  long peakKb;
};

Sample RunOnce(const char* self, const char* kind) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const std::string fd = std::to_string(fds[1]);
  char* argv[] = {const_cast<char*>(self), const_cast<char*>(kind), const_cast<char*>(fd.c_str()),
                  nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) std::exit(1);
  close(fds[1]);
  char byte = 0;
  const bool painted = read(fds[0], &byte, 1) == 1;
  const auto painted_at = std::chrono::steady_clock::now();
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!painted || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s child failed\n", kind);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(painted_at - start).count(), usage.ru_maxrss};
}

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  for (int k = 0; k < 3; ++k)
    if (argc == 3 && std::strcmp(argv[1], kKindNames[k]) == 0)
      return RunChild(static_cast<Kind>(k), std::atoi(argv[2]), argc, argv);

  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::vector<double> ms[3];
  std::vector<long> kb[3];
  for (const char* name : kKindNames) RunOnce("/proc/self/exe", name);  // warm the file cache
  for (int i = 0; i < rounds; ++i)
    for (int k = 0; k < 3; ++k) {
      const Sample sample = RunOnce("/proc/self/exe", kKindNames[k]);
      ms[k].push_back(sample.ms);
      kb[k].push_back(sample.peakKb);
    }
  double t[3];
  long m[3];
  for (int k = 0; k < 3; ++k) {
    t[k] = Median(ms[k]);
    m[k] = Median(kb[k]);
  }
  std::printf("rounds %d, platform %s, medians\n", rounds,
              std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "default");
  std::printf("%-16s %14s %14s\n", "", "first paint ms", "peak RSS KiB");
  for (int k = 0; k < 3; ++k) std::printf("%-16s %14.1f %14ld\n", kKindNames[k], t[k], m[k]);
  const double timeRatio = t[2] / t[0], memoryRatio = static_cast<double>(m[2]) / m[0];
  std::printf("%-16s %14.2f %14.2f   (target <= 1.40 each)\n", "karbex / bare", timeRatio,
              memoryRatio);
  std::printf("%-16s %14.2f %14.2f\n", "karbex / text", t[2] / t[1],
              static_cast<double>(m[2]) / m[1]);
  return timeRatio <= 1.4 && memoryRatio <= 1.4 ? 0 : 1;
}
