#include "export/libreoffice/office_process.h"

#include "export/libreoffice/pipe_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

extern char** environ;

namespace karbex {

namespace {

struct ChildSetup {
  const char* program;
  char* const* argv;
  char* const* envp;
  int stdinFd = -1;        // /dev/null when negative
  bool tied = false;       // SIGKILL when the program ends
  pid_t parent = 0;        // the program, to notice that it ended before the tie was made
  bool socketMask = true;  // the UNO socket takes its mode from the umask
};

// Only async-signal-safe calls between fork and exec: the parent runs other threads.
[[noreturn]] void ExecChild(const ChildSetup& setup) {
  setpgid(0, 0);
  if (setup.tied) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != setup.parent) _exit(127);  // the program ended before the tie
  }
  if (setup.socketMask) {
    // Nobody else may write to the UNO socket, so nobody else may connect.
    const mode_t mask = umask(0);
    umask(mask | S_IWGRP | S_IWOTH);
  }
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (const int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
    sigaction(sig, &standard, nullptr);
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(setup.stdinFd >= 0 ? setup.stdinFd : null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  // Our own descriptors (sockets, the UNO connections) are none of the child's business.
  syscall(SYS_close_range, 3U, ~0U, 0U);
  execve(setup.program, setup.argv, setup.envp);
  _exit(127);
}

// A child's parent-death signal fires when the thread that forked it ends, not the program: a
// walk's worker thread must not take the instance with it. So every fork happens on this
// thread, which lives as long as the program.
class Forker {
 public:
  static Forker& Get() {
    static auto* const forker = new Forker;  // never torn down: children rely on its thread
    return *forker;
  }

  // The child's pid, or -errno.
  pid_t Fork(const ChildSetup& setup) {
    std::unique_lock lock(mutex_);
    served_.wait(lock, [&] { return pending_ == nullptr; });
    Request request{&setup};
    pending_ = &request;
    waiting_.notify_all();
    served_.wait(lock, [&] { return request.done; });
    return request.result;
  }

 private:
  struct Request {
    const ChildSetup* setup;
    pid_t result = 0;
    bool done = false;
  };

  Forker() {
    std::thread([this] { Serve(); }).detach();
  }

  void Serve() {
    std::unique_lock lock(mutex_);
    while (true) {
      waiting_.wait(lock, [&] { return pending_ != nullptr; });
      Request& request = *pending_;
      const pid_t pid = fork();
      if (pid == 0) ExecChild(*request.setup);
      request.result = pid < 0 ? -errno : pid;
      // Set the group from this side too, so a signal sent at once already finds it.
      if (pid > 0) setpgid(pid, pid);
      request.done = true;
      pending_ = nullptr;
      served_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable waiting_;
  std::condition_variable served_;
  Request* pending_ = nullptr;
};

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> Environment(const std::vector<std::string>& env) {
  std::vector<std::string> variables = env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view inherited(*entry);
    const auto name = inherited.substr(0, inherited.find('=') + 1);
    const bool replaced = std::any_of(env.begin(), env.end(),
                                      [&](const std::string& e) { return e.starts_with(name); });
    if (!replaced) variables.emplace_back(inherited);
  }
  return variables;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// Reads the groups to kill line by line; "done" ends it quietly. End of input means the
// program is gone: kill the last group, wait (a bounded while) until it is gone, remove the
// profile, the socket and the single-instance sockets ("$3*") nothing holds any more.
constexpr const char* kWatcherScript =
    "group=\n"
    "while read -r line; do\n"
    "  [ \"$line\" = done ] && exit 0\n"
    "  group=$line\n"
    "done\n"
    "if [ -n \"$group\" ]; then\n"
    "  kill -KILL \"-$group\" 2>/dev/null\n"
    "  i=0\n"
    "  while kill -0 \"-$group\" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done\n"
    "fi\n"
    "rm -rf -- \"$1\"\n"
    "[ -S \"$2\" ] && rm -f -- \"$2\"\n"
    "[ -r /proc/net/unix ] || exit 0\n"
    "for s in \"$3\"*; do\n"
    "  [ -S \"$s\" ] && [ -O \"$s\" ] || continue\n"
    "  awk -v p=\"$s\" '$NF == p { found = 1 } END { exit !found }' /proc/net/unix || rm -f -- "
    "\"$s\"\n"
    "done\n"
    "exit 0\n";

void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  std::size_t at = 0;
  while (at < text.size()) {
    const ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

}  // namespace

struct OfficeProcess::Exit {
  std::mutex mutex;
  std::condition_variable ended;
  std::optional<int> code;
};

OfficeProcess::~OfficeProcess() {
  // A watched instance still running is ended by its watcher when the descriptor closes.
  if (watcher_ >= 0) {
    if (!Started() || Poll()) WriteLine(watcher_, "done");
    close(watcher_);
  }
}

std::string OfficeProcess::Launch(const std::filesystem::path& program,
                                  const std::vector<std::string>& args,
                                  const std::vector<std::string>& env, bool tied) {
  const std::string file = program.string();
  std::vector<std::string> all{file};
  all.insert(all.end(), args.begin(), args.end());
  auto argv = Pointers(all);
  auto variables = Environment(env);
  auto envp = Pointers(variables);

  if (access(file.c_str(), X_OK) != 0) return std::strerror(errno);
  ChildSetup setup{file.c_str(), argv.data(), envp.data()};
  setup.tied = tied;
  setup.parent = getpid();
  const pid_t pid = Forker::Get().Fork(setup);
  if (pid < 0) return std::strerror(-pid);

  auto exit = std::make_shared<Exit>();
  std::thread([pid, exit] {
    int status = 0;
    pid_t done;
    do {
      done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    std::lock_guard lock(exit->mutex);
    exit->code = done < 0 ? -1 : ExitCode(status);  // -1: reaped elsewhere (SIGCHLD ignored)
    exit->ended.notify_all();
  }).detach();
  exit_ = std::move(exit);
  pid_ = pid;
  if (watcher_ >= 0) WriteLine(watcher_, std::to_string(pid));
  return {};
}

std::optional<int> OfficeProcess::Poll() { return WaitFor(std::chrono::milliseconds(0)); }

std::optional<int> OfficeProcess::WaitFor(std::chrono::milliseconds timeout) {
  if (!Started() || !exit_) return std::nullopt;
  std::unique_lock lock(exit_->mutex);
  if (!exit_->ended.wait_for(lock, timeout, [&] { return exit_->code.has_value(); }))
    return std::nullopt;
  pid_ = -1;
  return exit_->code;
}

void OfficeProcess::Kill(std::chrono::milliseconds grace) {
  if (!Started()) return;
  const pid_t group = pid_;
  kill(-group, SIGTERM);
  if (!WaitFor(grace)) {
    kill(-group, SIGKILL);
    WaitFor(std::chrono::hours(1));  // SIGKILL cannot be refused; even a stopped process ends
  }
  kill(-group, SIGKILL);  // helpers of the group that outlived the leader
}

void OfficeProcess::KillNow() noexcept {
  if (const pid_t group = pid_; group > 0) kill(-group, SIGKILL);
}

void OfficeProcess::CleanUpAfterProgram(const std::filesystem::path& profileFolder,
                                        const std::filesystem::path& socket) {
  if (watcher_ >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  std::vector<std::string> all{"/bin/sh",
                               "-c",
                               kWatcherScript,
                               "karbex-watcher",
                               profileFolder.string(),
                               socket.string(),
                               InstanceSocketPrefix().string()};
  auto argv = Pointers(all);
  ChildSetup setup{"/bin/sh", argv.data(), environ};
  setup.stdinFd = fds[0];
  setup.socketMask = false;
  const pid_t pid = Forker::Get().Fork(setup);
  close(fds[0]);
  if (pid < 0) {
    close(fds[1]);
    return;
  }
  // The watcher ends only when told or when the program is gone; nobody waits for it then.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  watcher_ = fds[1];
  if (Started()) WriteLine(watcher_, std::to_string(pid_));
}

void OfficeProcess::ReleaseCleanUp() {
  if (watcher_ < 0) return;
  WriteLine(watcher_, "done");
  close(watcher_);
  watcher_ = -1;
}

}  // namespace karbex
