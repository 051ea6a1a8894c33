// The one place that forks, reaps and signals the program's children. A child is reaped by the
// same lock that every signal to it takes, so no signal goes out once its pid (and the number
// of its process group) may have been given to another process. A tied child's group is killed
// at its end while the leader is still an unreaped zombie, so the group is surely its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace karbex {

struct ChildLaunch {
  std::string program;            // a path; no search
  std::vector<std::string> argv;  // argv[0] included
  std::vector<std::string> envp;  // the whole environment
  int stdinFd = -1;               // /dev/null when negative; stdout and stderr go there always
  bool tied = false;              // SIGKILL when the program ends, however it ends
  pid_t joinGroup = 0;            // the process group to join; 0: a new one the child leads
  bool socketMask = true;         // no group or other write bits on what the child creates
};

class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t Pid() const { return pid_; }

  // The exit code (128 + signal when a signal ended it; -1 when reaped behind our back) once it
  // has ended, within `timeout`; the child is not reaped by this.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  // `signal` to the child's group and to the child itself, unless it has been reaped.
  void Signal(int signal) noexcept;

 private:
  friend class Supervisor;
  // Called once it has ended, not yet reaped: the rest of a tied child's group gets SIGKILL,
  // then the child is reaped.
  void Ended(std::optional<int> code, bool killGroup) noexcept;

  const pid_t pid_;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<int> code_;
  bool reaped_ = false;
};

class Supervisor {
 public:
  static Supervisor& Get();
  // The running child, or null with `error` set to the errno of the failed fork.
  std::shared_ptr<Child> Start(const ChildLaunch& launch, int& error);

 private:
  Supervisor();
  struct Forker;
  Forker* forker_;
};

// Closes every descriptor from `first` up: close_range, or one by one when the kernel (or a
// seccomp filter) refuses it. Only system calls: safe between fork and exec.
void CloseDescriptorsFrom(int first) noexcept;

}  // namespace karbex
