// A LibreOffice process this program started: its own process group, so a signal meant for the
// program does not reach it, and no file of it that other users could write to.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace karbex {

class OfficeProcess {
 public:
  OfficeProcess() = default;
  ~OfficeProcess();  // reaps a child that has exited; a running one is left running
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  // Starts the program with the arguments, stdin and stdout/stderr on /dev/null, and this
  // program's environment with `env` ("NAME=VALUE") replacing what it names. Returns the errno
  // text of a failed start, or an empty string.
  std::string Launch(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The exit code once the process has ended (128 + signal when a signal ended it); afterwards
  // the process is forgotten.
  std::optional<int> Poll();
  // Polls until the process ends or the time is up.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  // SIGTERM to the whole group, then SIGKILL when it outlives the grace time; reaps it.
  void Kill(std::chrono::milliseconds grace);
  // Ties the process to this program: when SIGINT, SIGTERM or SIGHUP end the program, its
  // group is killed first. For instances of our own only; until the process is reaped.
  void EndWithProgram();

 private:
  pid_t pid_ = -1;
};

}  // namespace karbex
