// A LibreOffice process this program started: its own process group, so a signal meant for the
// program does not reach it, and no file of it that other users could write to. Every child is
// reaped as soon as it ends, by a thread of its own.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace karbex {

class OfficeProcess {
 public:
  OfficeProcess() = default;
  // A running child stays running unless it is tied to the program (see Launch).
  ~OfficeProcess();
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  // Starts the program with the arguments, stdin and stdout/stderr on /dev/null, and this
  // program's environment with `env` ("NAME=VALUE") replacing what it names. Returns the errno
  // text of a failed start, or an empty string. A child `tied` to the program gets SIGKILL when
  // the program ends, however it ends.
  std::string Launch(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {}, bool tied = false);

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The exit code once the process has ended (128 + signal when a signal ended it); afterwards
  // the process is forgotten.
  std::optional<int> Poll();
  // Waits until the process ends or the time is up.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  // SIGTERM to the whole group, then SIGKILL when it outlives the grace time; reaps it.
  void Kill(std::chrono::milliseconds grace);
  // SIGKILL to the whole group at once; the reaper thread collects it. Safe from any thread.
  void KillNow() noexcept;

  // For a tied child on a profile of our own: when the program is gone (even by SIGKILL), a
  // small watcher process kills what is left of the group and removes the profile folder and
  // the socket. Released (nothing removed) once the instance has been shut down in order.
  void CleanUpAfterProgram(const std::filesystem::path& profileFolder,
                           const std::filesystem::path& socket);
  void ReleaseCleanUp();

 private:
  struct Exit;
  std::atomic<pid_t> pid_{-1};
  std::shared_ptr<Exit> exit_;
  int watcher_ = -1;  // the write end of the watcher's stdin
};

}  // namespace karbex
