#include "export/process/office_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "base/system_cause.h"
#include "export/process/pipe_guard.h"
#include "export/process/supervisor.h"

extern char** environ;

namespace karbex {

namespace {

// SIGKILL takes at once unless the process is stuck in the kernel (a dead network share).
constexpr auto kKillTakes = std::chrono::seconds(5);
// How often the group is looked at while its last members die.
constexpr auto kGroupPoll = std::chrono::milliseconds(5);

// Whether a process of the group still runs or holds its files: a zombie whose other threads
// are still on their way out keeps them (its count of threads is above one). Read from /proc:
// "pid (name) state ppid pgrp … num_threads …", the name may hold spaces and parentheses.
bool GroupHasLiveMembers(pid_t group) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() ||
        !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    long parent = 0;
    long processGroup = 0;
    if (!(fields >> state >> parent >> processGroup) || processGroup != group) continue;
    if (state != 'Z') return true;
    // Fields 6 to 19, then the number of threads.
    std::string skipped;
    for (int i = 0; i < 14; ++i) fields >> skipped;
    long threads = 0;
    if (fields >> threads && threads > 1) return true;
  }
  return false;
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

std::string StartCause(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нет прав на запуск";
    case EAGAIN:
      return "слишком много процессов";
    case ENOMEM:
      return "недостаточно памяти";
    default:
      return SystemCause(error, FileAccess::Read);
  }
}

// Runs in the instance's group, so the group it kills can only be that one. It reads lines
// until "done" (ends quietly) or the end of its input (the program is gone): then a cleaner
// in a session of its own waits (a bounded while) for the group to be gone and removes the
// profile ($1), the socket ($2) and the single-instance sockets ("$3*") nothing holds any more;
// the group, the watcher with it, gets SIGKILL once the cleaner has left it.
constexpr const char* kCleanerScript =
    "echo left; exec >/dev/null\n"
    "i=0\n"
    "while kill -0 \"-$4\" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i+1)); done\n"
    "rm -rf -- \"$1\"\n"
    "[ -S \"$2\" ] && rm -f -- \"$2\"\n"
    "[ -r /proc/net/unix ] || exit 0\n"
    "for s in \"$3\"*; do\n"
    "  [ -S \"$s\" ] && [ -O \"$s\" ] || continue\n"
    "  awk -v p=\"$s\" '$NF == p { found = 1 } END { exit !found }' /proc/net/unix ||"
    " rm -f -- \"$s\"\n"
    "done\n";
constexpr const char* kWatcherScript =
    "while read -r line; do [ \"$line\" = done ] && exit 0; done\n"
    "{ setsid /bin/sh -c \"$5\" karbex-cleaner \"$1\" \"$2\" \"$3\" \"$4\" </dev/null & } |"
    " read -r _\n"
    "kill -KILL 0\n";

// A socket, not a pipe: the watcher dies with its group, and a line sent after that must not
// raise SIGPIPE.
void WriteLine(int fd, const std::string& line) {
  const std::string text = line + "\n";
  std::size_t at = 0;
  while (at < text.size()) {
    const ssize_t n = send(fd, text.data() + at, text.size() - at, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

}  // namespace

OfficeProcess::~OfficeProcess() {
  // A watched instance still running is ended by its watcher when the descriptor closes.
  if (watcher_ >= 0 && Started() && !Poll()) {
    close(watcher_);
    watcher_ = -1;
  }
  StopWatcher();
}

std::shared_ptr<Child> OfficeProcess::Current() const {
  std::lock_guard lock(mutex_);
  return child_;
}

bool OfficeProcess::Started() const { return Current() != nullptr; }

pid_t OfficeProcess::Pid() const {
  const auto child = Current();
  return child ? child->Pid() : -1;
}

std::string OfficeProcess::Launch(const std::filesystem::path& program,
                                  const std::vector<std::string>& args,
                                  const std::vector<std::string>& env, bool tied) {
  ChildLaunch launch;
  launch.program = program.string();
  launch.argv = {launch.program};
  launch.argv.insert(launch.argv.end(), args.begin(), args.end());
  launch.envp = Environment(env);
  launch.tied = tied;
  if (access(launch.program.c_str(), X_OK) != 0) return StartCause(errno);
  int error = 0;
  auto child = Supervisor::Get().Start(launch, error);
  if (!child) return StartCause(error);
  {
    std::lock_guard lock(mutex_);
    child_ = child;
  }
  if (cleanUp_) {
    StopWatcher();
    StartWatcher(child->Pid());
  }
  return {};
}

std::optional<int> OfficeProcess::Ended(const std::shared_ptr<Child>& child,
                                        std::optional<int> code) {
  if (!code) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (child_ == child) child_.reset();
  return code;
}

std::optional<int> OfficeProcess::Poll() { return WaitFor(std::chrono::milliseconds(0)); }

std::optional<int> OfficeProcess::WaitFor(std::chrono::milliseconds timeout) {
  const auto child = Current();
  if (!child) return std::nullopt;
  return Ended(child, child->WaitFor(timeout));
}

void OfficeProcess::Kill(std::chrono::milliseconds grace) {
  const auto child = Current();
  if (!child) return;
  child->Signal(SIGTERM);
  if (!child->WaitFor(grace)) {
    child->Signal(SIGKILL);
    child->WaitFor(kKillTakes);
  }
  child->Signal(SIGKILL);  // helpers of the group that outlived the leader
  // Until they are gone they hold their sockets: a single-instance socket would stay behind.
  const auto deadline = std::chrono::steady_clock::now() + kKillTakes;
  while (GroupHasLiveMembers(child->Pid()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kGroupPoll);
  std::lock_guard lock(mutex_);
  if (child_ == child) child_.reset();
}

void OfficeProcess::KillNow() noexcept {
  if (const auto child = Current()) child->Signal(SIGKILL);
}

void OfficeProcess::CleanUpAfterProgram(const std::filesystem::path& profileFolder,
                                        const std::filesystem::path& socket) {
  if (cleanUp_) return;
  cleanUp_.emplace(profileFolder, socket);
  if (const auto child = Current()) StartWatcher(child->Pid());
}

void OfficeProcess::ReleaseCleanUp() {
  StopWatcher();
  cleanUp_.reset();
}

void OfficeProcess::StartWatcher(pid_t group) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
  ChildLaunch launch;
  launch.program = "/bin/sh";
  launch.argv = {"/bin/sh",
                 "-c",
                 kWatcherScript,
                 "karbex-watcher",
                 cleanUp_->first.string(),
                 cleanUp_->second.string(),
                 InstanceSocketPrefix().string(),
                 std::to_string(group),
                 kCleanerScript};
  launch.envp = Environment({});
  launch.stdinFd = fds[0];
  launch.joinGroup = group;
  launch.socketMask = false;
  int error = 0;
  const auto watcher = Supervisor::Get().Start(launch, error);
  close(fds[0]);
  if (!watcher) {
    close(fds[1]);
    return;
  }
  // It ends when told, or with the group; the supervisor collects it.
  watcher_ = fds[1];
}

void OfficeProcess::StopWatcher() {
  if (watcher_ < 0) return;
  WriteLine(watcher_, "done");
  close(watcher_);
  watcher_ = -1;
}

}  // namespace karbex
