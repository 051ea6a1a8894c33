#include "export/libreoffice/office_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

extern char** environ;

namespace karbex {

namespace {

// Only async-signal-safe calls between fork and exec: the parent may run other threads.
[[noreturn]] void ExecChild(const char* program, char* const* argv, char* const* envp) {
  setpgid(0, 0);
  // The UNO socket takes its mode from the umask: nobody else may write to it, so nobody else
  // may connect.
  const mode_t mask = umask(0);
  umask(mask | S_IWGRP | S_IWOTH);
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (const int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
    sigaction(sig, &standard, nullptr);
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
  }
  // Our own descriptors (sockets, the UNO connections) are none of the child's business.
  syscall(SYS_close_range, 3U, ~0U, 0U);
  execve(program, argv, envp);
  _exit(127);
}

// Process groups to take along when a signal ends the program.
std::array<std::atomic<pid_t>, 8> tiedGroups{};
constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};

void KillTiedGroupsAndEnd(int sig) {
  for (auto& group : tiedGroups) {
    if (const pid_t g = group.load(); g > 0) kill(-g, SIGKILL);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void InstallEndingHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (const int sig : kEndingSignals) {
      struct sigaction current {};
      // A program that handles the signal itself keeps its handler.
      if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = KillTiedGroupsAndEnd;
      sigemptyset(&action.sa_mask);
      sigaction(sig, &action, nullptr);
    }
  });
}

void Untie(pid_t group) {
  for (auto& slot : tiedGroups) {
    pid_t expected = group;
    slot.compare_exchange_strong(expected, 0);
  }
}

}  // namespace

OfficeProcess::~OfficeProcess() { Poll(); }

void OfficeProcess::EndWithProgram() {
  if (!Started()) return;
  InstallEndingHandlers();
  for (auto& slot : tiedGroups) {
    pid_t expected = 0;
    if (slot.compare_exchange_strong(expected, pid_)) return;
  }
}

std::string OfficeProcess::Launch(const std::filesystem::path& program,
                                  const std::vector<std::string>& args,
                                  const std::vector<std::string>& env) {
  const std::string file = program.string();
  std::vector<std::string> all{file};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::vector<std::string> variables = env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view inherited(*entry);
    const auto name = inherited.substr(0, inherited.find('=') + 1);
    const bool replaced = std::any_of(env.begin(), env.end(),
                                      [&](const std::string& e) { return e.starts_with(name); });
    if (!replaced) variables.emplace_back(inherited);
  }
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  if (access(file.c_str(), X_OK) != 0) return std::strerror(errno);
  const pid_t pid = fork();
  if (pid < 0) return std::strerror(errno);
  if (pid == 0) ExecChild(file.c_str(), argv.data(), envp.data());
  // Set the group from this side too, so a signal sent at once already finds it.
  setpgid(pid, pid);
  pid_ = pid;
  return {};
}

std::optional<int> OfficeProcess::Poll() {
  if (pid_ <= 0) return std::nullopt;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return std::nullopt;
  Untie(pid_);
  pid_ = -1;
  if (done < 0) return -1;  // not our child any more (SIGCHLD ignored elsewhere)
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

std::optional<int> OfficeProcess::WaitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Started()) {
    if (auto code = Poll()) return code;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

void OfficeProcess::Kill(std::chrono::milliseconds grace) {
  if (!Started()) return;
  const pid_t group = pid_;
  kill(-group, SIGTERM);
  if (WaitFor(grace)) {
    kill(-group, SIGKILL);  // helpers of the group that outlived the leader
    return;
  }
  kill(-group, SIGKILL);
  waitpid(group, nullptr, 0);
  Untie(group);
  pid_ = -1;
}

}  // namespace karbex
