#include "export/process/supervisor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <thread>

namespace karbex {

namespace {

// What a child needs between fork and exec, prepared before the fork: nothing is allocated there.
struct Prepared {
  const ChildLaunch* launch;
  std::vector<char*> argv;
  std::vector<char*> envp;
  pid_t parent;
};

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const auto& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls between fork and exec: the parent runs other threads.
[[noreturn]] void ExecChild(const Prepared& child) {
  const ChildLaunch& launch = *child.launch;
  if (setpgid(0, launch.joinGroup) != 0 && launch.joinGroup != 0) _exit(127);
  if (launch.tied) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != child.parent) _exit(127);  // the program ended before the tie
  }
  if (launch.socketMask) {
    // Nobody else may write to the UNO socket, so nobody else may connect. The child has one
    // thread: its umask is its own to change.
    const mode_t mask = umask(0);
    umask(mask | S_IWGRP | S_IWOTH);
  }
  // An ignored signal stays ignored across exec: every disposition back to the default, none
  // blocked. Those the C library keeps for itself refuse, and need nothing.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &standard, nullptr);
  }
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  // With one of 0..2 closed in the program, /dev/null or the input would land on it, and a
  // dup2 onto itself would keep its close-on-exec: both are moved above first.
  const int opened = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int null = opened >= 0 && opened < 3 ? fcntl(opened, F_DUPFD_CLOEXEC, 3) : opened;
  if (null < 0) _exit(127);
  const int input = launch.stdinFd >= 0 && launch.stdinFd < 3
                        ? fcntl(launch.stdinFd, F_DUPFD_CLOEXEC, 3)
                        : (launch.stdinFd >= 0 ? launch.stdinFd : null);
  if (input < 0) _exit(127);
  // dup2 leaves the copies without close-on-exec, as the child's standard streams must be.
  if (dup2(input, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(127);
  // Our own descriptors (sockets, the UNO connections) are none of the child's business.
  CloseDescriptorsFrom(3);
  execve(launch.program.c_str(), child.argv.data(), child.envp.data());
  _exit(127);
}

// A child that no thread watches: its group and itself killed, and reaped at once. Nothing
// else knows its pid yet, so no signal can reach a stranger.
void EndUnwatched(pid_t pid) noexcept {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

int ExitCode(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return info.si_status;
  return 128 + info.si_status;
}

}  // namespace

void CloseDescriptorsFrom(int first) noexcept {
  if (syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0U) == 0) return;
  rlimit limit{};
  rlim_t end = 65536;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    end = limit.rlim_cur;
  for (rlim_t fd = static_cast<rlim_t>(first); fd < end; ++fd) close(static_cast<int>(fd));
}

std::optional<int> Child::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  ended_.wait_for(lock, timeout, [&] { return code_.has_value(); });
  return code_;
}

void Child::Signal(int signal) noexcept {
  std::lock_guard lock(mutex_);
  if (reaped_) return;
  kill(-pid_, signal);
  kill(pid_, signal);  // also when it has left its group
}

void Child::Ended(std::optional<int> code, bool killGroup) noexcept {
  std::lock_guard lock(mutex_);
  if (code) {
    // The leader is still a zombie, so its group can be no one else's yet.
    if (killGroup) kill(-pid_, SIGKILL);
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED) < 0 && errno == EINTR) {
    }
  }
  // Without a code it was reaped behind our back (SIGCHLD ignored).
  code_ = code.value_or(-1);
  reaped_ = true;
  ended_.notify_all();
}

// A child's parent-death signal fires when the thread that forked it ends, not the program: a
// walk's worker thread must not take the instance with it. So every fork happens on this
// thread, which lives as long as the program.
struct Supervisor::Forker {
  struct Request {
    const Prepared* child;
    pid_t result = 0;
    bool done = false;
  };

  Forker() {
    std::thread([this] { Serve(); }).detach();
  }

  // The child's pid, or -errno.
  pid_t Fork(const Prepared& child) {
    std::unique_lock lock(mutex);
    served.wait(lock, [&] { return pending == nullptr; });
    Request request{&child};
    pending = &request;
    waiting.notify_all();
    served.wait(lock, [&] { return request.done; });
    return request.result;
  }

  void Serve() {
    std::unique_lock lock(mutex);
    while (true) {
      waiting.wait(lock, [&] { return pending != nullptr; });
      Request& request = *pending;
      const pid_t pid = fork();
      if (pid == 0) ExecChild(*request.child);
      request.result = pid < 0 ? -errno : pid;
      // Set the group from this side too, so a signal sent at once already finds it.
      if (pid > 0) {
        const pid_t group = request.child->launch->joinGroup;
        setpgid(pid, group != 0 ? group : pid);
      }
      request.done = true;
      pending = nullptr;
      served.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable waiting;
  std::condition_variable served;
  Request* pending = nullptr;
};

Supervisor::Supervisor() : forker_(new Forker) {}

Supervisor& Supervisor::Get() {
  static auto* const supervisor = new Supervisor;  // never torn down: children rely on its thread
  return *supervisor;
}

std::shared_ptr<Child> Supervisor::Start(const ChildLaunch& launch, int& error) {
  Prepared prepared{&launch, Pointers(launch.argv), Pointers(launch.envp), getpid()};
  const pid_t pid = forker_->Fork(prepared);
  if (pid < 0) {
    error = -pid;
    return nullptr;
  }
  std::shared_ptr<Child> child;
  try {
    child = std::make_shared<Child>(pid);
    // Notices the end without reaping it, so that the group can still be killed safely.
    std::thread([child, tied = launch.tied] {
      siginfo_t info{};
      int done;
      do {
        done = waitid(P_PID, static_cast<id_t>(child->Pid()), &info, WEXITED | WNOWAIT);
      } while (done < 0 && errno == EINTR);
      child->Ended(done == 0 ? std::optional<int>(ExitCode(info)) : std::nullopt, tied);
    }).detach();
  } catch (const std::exception&) {
    // Nothing would ever wait for it: ended and reaped here, its group with it.
    EndUnwatched(pid);
    error = EAGAIN;
    return nullptr;
  }
  return child;
}

}  // namespace karbex
