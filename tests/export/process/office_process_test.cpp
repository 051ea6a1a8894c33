// The supervisor of the program's children, played by small stand-in processes: what it signals,
// how long it waits, what a child inherits, what the watcher does when the program is gone.
#include "export/process/office_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "tests/support/private_folder.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

bool Exists(pid_t pid) { return fs::exists("/proc/" + std::to_string(pid)); }

// Waits for the process to end (its pid file descriptor becomes readable), at most `limit`.
bool Ends(pid_t pid, seconds limit) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;  // gone already
  pollfd ended{fd, POLLIN, 0};
  const bool done =
      poll(&ended, 1, static_cast<int>(std::chrono::milliseconds(limit).count())) == 1;
  close(fd);
  return done;
}

// Waits on `condition` where nothing tells of its change (a file made by a child, a reap by the
// supervisor), checked every few ms.
bool Within(seconds limit, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

// Whether a live process has `text` as one of its arguments.
bool AnyProcessNames(const std::string& text) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string argument;
    while (std::getline(cmdline, argument, '\0'))
      if (argument == text) return true;
  }
  return false;
}

// A process of the test's own that gets `pid`, as a recycled pid would: the kernel is told the
// last pid it gave, which needs root. 0 when it cannot be had.
pid_t StandInWithPid(pid_t pid) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    {
      std::ofstream last("/proc/sys/kernel/ns_last_pid");
      if (!(last << pid - 1 << std::flush)) return 0;
    }
    const pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);  // leads a group of the number the instance's group had
      pause();
      _exit(0);
    }
    if (child == pid) return child;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return 0;
}

// An instance that has ended and been collected may have its pid, and the number of its
// group, given to another process at once; the signals of a later kill must not reach it.
TEST(OfficeProcess, NoSignalReachesTheProcessThatGetsTheNumberOfAnEndedGroup) {
  OfficeProcess process;
  ASSERT_EQ(process.Launch("/bin/sh", {"-c", "exit 0"}, {}, true), "");
  const pid_t pid = process.Pid();
  // Collected by the supervisor, not by a call of ours.
  ASSERT_TRUE(Within(seconds(10), [&] { return !Exists(pid); }));
  const pid_t stranger = StandInWithPid(pid);
  if (stranger == 0) GTEST_SKIP() << "the next pid cannot be chosen here (needs root)";
  setpgid(stranger, stranger);
  process.KillNow();
  process.Kill(milliseconds(50));
  std::this_thread::sleep_for(milliseconds(100));
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(stranger), &info, WEXITED | WNOHANG | WNOWAIT), 0);
  EXPECT_EQ(info.si_pid, 0) << "the stranger was killed";
  kill(stranger, SIGKILL);
  waitpid(stranger, nullptr, 0);
  EXPECT_EQ(process.Poll(), std::nullopt);
  EXPECT_FALSE(process.Started());
}

// A leader that ignores SIGTERM and has left its group (so signals to the group miss it) is
// still ended by Kill, within its grace and the bounded wait for SIGKILL.
TEST(OfficeProcess, KillEndsALeaderThatLeftItsGroupWithoutWaitingLong) {
  OfficeProcess process;
  const std::string script =
      "import os, signal, time\n"
      "signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
      "os.setpgid(0, " +
      std::to_string(getpgrp()) +
      ")\n"
      "time.sleep(600)\n";
  ASSERT_EQ(process.Launch("/usr/bin/python3", {"-c", script}, {}, true), "");
  const pid_t pid = process.Pid();
  ASSERT_TRUE(Within(seconds(10), [&] { return getpgid(pid) == getpgrp(); }));
  const auto start = std::chrono::steady_clock::now();
  process.Kill(milliseconds(200));
  EXPECT_LT(std::chrono::steady_clock::now() - start, seconds(10));
  EXPECT_TRUE(Ends(pid, seconds(5)));
  EXPECT_FALSE(process.Started());
}

// Lets every system call through but close_range, which fails as on a kernel without it.
void RefuseCloseRange() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_close_range, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    _exit(3);
  if (syscall(SYS_close_range, 1000U, 1000U, 0U) == 0 || errno != ENOSYS) _exit(4);
}

// 0 when the child saw none of the program's descriptors, 1 when it inherited one.
[[noreturn]] void LaunchAndReportInheritance(bool refuseCloseRange) {
  if (refuseCloseRange) RefuseCloseRange();
  const int inherited = dup2(open("/dev/null", O_RDONLY), 100);  // no close-on-exec
  if (inherited != 100) _exit(5);
  OfficeProcess process;
  if (!process.Launch("/bin/sh", {"-c", "[ -e /proc/self/fd/100 ] && exit 1; exit 0"}).empty())
    _exit(6);
  const auto code = process.WaitFor(seconds(20));
  _exit(code ? *code : 7);
}

TEST(OfficeProcessDeathTest, AChildGetsNoDescriptorOfTheProgramEvenWithoutCloseRange) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "close_range refused" : "close_range");
    EXPECT_EXIT(LaunchAndReportInheritance(refuse), ::testing::ExitedWithCode(0), "");
  }
}

// What the program runs with (a signal ignored, one blocked, a standard descriptor closed) is
// none of the child's: it gets every signal's default, none blocked, and 0..2 open.
[[noreturn]] void LaunchAndReportStart(int closed) {
  signal(SIGUSR1, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
  if (closed >= 0) close(closed);
  OfficeProcess process;
  const char* script =
      "for fd in 0 1 2; do [ -e /proc/self/fd/$fd ] || exit 3; done; "
      "[ \"$(grep -cE '^Sig(Ign|Blk):[[:space:]]*0+$' /proc/self/status)\" = 2 ] || exit 4";
  if (!process.Launch("/bin/sh", {"-c", script}).empty()) _exit(6);
  const auto code = process.WaitFor(seconds(20));
  _exit(code ? *code : 7);
}

TEST(OfficeProcessDeathTest, AChildStartsWithDefaultSignalsAndItsStandardDescriptors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int closed : {-1, 0, 1, 2}) {
    SCOPED_TRACE(closed);
    EXPECT_EXIT(LaunchAndReportStart(closed), ::testing::ExitedWithCode(0), "");
  }
}

// The program gone (here: the process object dropped while its instance runs, which closes
// the watcher's line), the watcher kills the instance's group and has its files removed.
TEST(OfficeProcess, TheWatcherEndsTheGroupAndRemovesItsFilesWhenTheProgramIsGone) {
  const test::PrivateFolder folder;
  const fs::path profile = folder.Path() / "profile";
  fs::create_directories(profile / "user");
  std::ofstream(profile / "user" / "registrymodifications.xcu") << "x";
  const fs::path socket = folder.Path() / "socket";
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);
  }
  pid_t instance = 0;
  pid_t helper = 0;
  {
    OfficeProcess process;
    // The leader and a helper of its group, as the launcher and the office itself are.
    ASSERT_EQ(process.Launch(
                  "/bin/sh",
                  {"-c", "sleep 600 & echo $! > " + (folder.Path() / "helper").string() + "; wait"},
                  {}, true),
              "");
    instance = process.Pid();
    process.CleanUpAfterProgram(profile, socket);
    ASSERT_TRUE(Within(seconds(10), [&] {
      std::error_code missing;
      return fs::file_size(folder.Path() / "helper", missing) > 2 && !missing;
    }));
    std::ifstream(folder.Path() / "helper") >> helper;
  }
  EXPECT_TRUE(Ends(instance, seconds(10)));
  EXPECT_TRUE(Ends(helper, seconds(10)));
  EXPECT_TRUE(Within(seconds(10), [&] { return !fs::exists(profile) && !fs::exists(socket); }));
}

// Shut down in order, the watcher leaves everything where it is.
TEST(OfficeProcess, AReleasedWatcherRemovesNothing) {
  const test::PrivateFolder folder;
  const fs::path profile = folder.Path() / "profile";
  fs::create_directories(profile);
  OfficeProcess process;
  ASSERT_EQ(process.Launch("/bin/sh", {"-c", "sleep 600"}, {}, true), "");
  process.CleanUpAfterProgram(profile, folder.Path() / "socket");
  process.ReleaseCleanUp();
  process.Kill(milliseconds(500));
  EXPECT_FALSE(process.Started());
  // Only the watcher and a cleaner it starts name the profile; once none is left, none will
  // remove it.
  ASSERT_TRUE(Within(seconds(10), [&] { return !AnyProcessNames(profile.string()); }));
  EXPECT_TRUE(fs::exists(profile));
}

}  // namespace
}  // namespace karbex
