// A LibreOffice process this program started: its own process group, so a signal meant for the
// program does not reach it, and no file of it that other users could write to. Forked, reaped
// and signalled by the Supervisor: a signal never reaches a group whose number was given again.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace karbex {

class Child;

class OfficeProcess {
 public:
  OfficeProcess() = default;
  // A running child stays running unless it is tied to the program (see Launch).
  ~OfficeProcess();
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  // Starts the program with the arguments, stdin and stdout/stderr on /dev/null, and this
  // program's environment with `env` ("NAME=VALUE") replacing what it names. Returns the cause
  // of a failed start in words, or an empty string. A child `tied` to the program gets SIGKILL
  // when the program ends, however it ends; when it ends, so does the rest of its group.
  std::string Launch(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {}, bool tied = false);

  bool Started() const;
  pid_t Pid() const;

  // The exit code once the process has ended (128 + signal when a signal ended it); afterwards
  // the process is forgotten.
  std::optional<int> Poll();
  // Waits until the process ends or the time is up.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  // SIGTERM to the whole group, then SIGKILL when it outlives the grace time; reaps it. Waits a
  // bounded time for SIGKILL to take: a process stuck in the kernel is left to the supervisor.
  void Kill(std::chrono::milliseconds grace);
  // SIGKILL to the whole group at once; the supervisor collects it. Safe from any thread.
  void KillNow() noexcept;

  // For a tied child on a profile of our own: when the program is gone (even by SIGKILL), a
  // small watcher process in the child's group kills the group and has the profile folder, the
  // socket and the single-instance sockets nothing holds removed. Released (nothing removed)
  // once the instance has been shut down in order.
  void CleanUpAfterProgram(const std::filesystem::path& profileFolder,
                           const std::filesystem::path& socket);
  void ReleaseCleanUp();

 private:
  std::shared_ptr<Child> Current() const;
  std::optional<int> Ended(const std::shared_ptr<Child>& child, std::optional<int> code);
  void StartWatcher(pid_t group);
  void StopWatcher();

  mutable std::mutex mutex_;  // child_: KillNow comes from the watchdog's thread
  std::shared_ptr<Child> child_;
  std::optional<std::pair<std::filesystem::path, std::filesystem::path>> cleanUp_;
  int watcher_ = -1;  // the write end of the watcher's stdin
};

}  // namespace karbex
