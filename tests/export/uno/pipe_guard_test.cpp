#include "export/process/pipe_guard.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "export/export_results.h"
#include "export/open_template.h"
#include "export/process/messages.h"
#include "export/uno/libreoffice_processor.h"
#include "tests/support/error_of.h"
#include "tests/support/recording_messenger.h"

namespace karbex {
namespace {

LibreOfficeOptions OnPipe(const std::string& name) {
  LibreOfficeOptions options;
  options.pipeName = name;
  return options;
}

TEST(PipeName, OnlyWhatCannotChangeTheConnectionString) {
  for (const char* good : {"karbex-1000", "a", "A_b-9"}) EXPECT_TRUE(IsValidPipeName(good)) << good;
  for (const char* bad : {"", "a;urp;x", "a,host=evil", "../x", "a b", "name=x", "ж"})
    EXPECT_FALSE(IsValidPipeName(bad)) << bad;
  EXPECT_FALSE(IsValidPipeName(std::string(65, 'a')));
  EXPECT_THROW(LibreOfficeProcessor(OnPipe("x;urp;y")), WordError);
  EXPECT_EQ(DefaultPipeName(), "karbex-" + std::to_string(geteuid()));
}

// A socket file at the pipe's place, bound by this process and never listening.
class PipeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = "karbex-guard-test-" + std::to_string(getpid());
    path_ = PipeSocketPath(name_).string();
    unlink(path_.c_str());
  }
  void TearDown() override {
    if (fd_ >= 0) close(fd_);
    unlink(path_.c_str());
  }
  void Bind(mode_t mode) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(chmod(path_.c_str(), mode), 0);
  }
  mode_t Mode() const {
    struct stat info {};
    lstat(path_.c_str(), &info);
    return info.st_mode & 07777;
  }

  std::string name_;
  std::string path_;
  int fd_ = -1;
};

TEST_F(PipeFile, AbsentMeansNothingRuns) {
  EXPECT_EQ(PipeSocketPath(name_).parent_path(), "/tmp");
  EXPECT_EQ(CheckPipe(name_), PipeState::Absent);
  LibreOfficeProcessor office(OnPipe(name_));
  EXPECT_EQ(test::ErrorOf<WordError>([&] { office.AttachRunning(); }), kNotRunning);
}

TEST_F(PipeFile, OurSocketLosesWriteAccessForOthers) {
  Bind(0777);
  EXPECT_EQ(CheckPipe(name_), PipeState::Ours);
  EXPECT_EQ(Mode(), 0755u);
}

TEST_F(PipeFile, AnotherUsersSocketIsNeverUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the socket away";
  Bind(0700);
  ASSERT_EQ(chown(path_.c_str(), 65534, 65534), 0);
  EXPECT_EQ(CheckPipe(name_), PipeState::Foreign);
  LibreOfficeProcessor office(OnPipe(name_));
  EXPECT_EQ(test::ErrorOf<WordError>([&] { office.AttachRunning(); }), ForeignPipeMessage(name_));
}

TEST_F(PipeFile, AFileThatIsNoSocketIsNeverUsed) {
  std::ofstream(path_) << "x";
  EXPECT_EQ(CheckPipe(name_), PipeState::Foreign);
  RemoveStalePipe(name_);
  EXPECT_EQ(access(path_.c_str(), F_OK), 0) << "removed a file that was not ours to remove";
}

TEST_F(PipeFile, AStaleSocketOfOursIsRemoved) {
  Bind(0700);
  RemoveStalePipe(name_);
  EXPECT_EQ(CheckPipe(name_), PipeState::Absent);
}

// A killed instance leaves its single-instance socket in /tmp: the next clean-up takes it, and
// leaves a live instance's socket, a file that is no socket and another user's socket alone.
TEST(InstanceSockets, OnlyThoseNothingHoldsAreRemoved) {
  const std::string base = InstanceSocketPrefix().string() + "guardtest" + std::to_string(getpid());
  const auto bound = [](const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << path;
    return fd;
  };
  const std::string live = base + "live";
  const std::string dead = base + "dead";
  const std::string plain = base + "plain";
  const std::string foreign = base + "foreign";
  for (const auto& path : {live, dead, plain, foreign}) unlink(path.c_str());
  const int held = bound(live);
  close(bound(dead));
  std::ofstream(plain) << "x";
  const bool root = geteuid() == 0;
  if (root) {
    close(bound(foreign));
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  }
  const auto stale = StaleInstanceSockets();
  // Another test process's clean-up may have taken the dead socket already: that is the same
  // verdict, reached first.
  EXPECT_TRUE(std::find(stale.begin(), stale.end(), dead) != stale.end() ||
              access(dead.c_str(), F_OK) != 0);
  for (const auto& kept : {live, plain, foreign})
    EXPECT_EQ(std::find(stale.begin(), stale.end(), kept), stale.end()) << kept;

  RemoveStalePipe("karbex-guard-test-" + std::to_string(getpid()));
  EXPECT_NE(access(dead.c_str(), F_OK), 0);
  EXPECT_EQ(access(live.c_str(), F_OK), 0);
  EXPECT_EQ(access(plain.c_str(), F_OK), 0);
  if (root) {
    EXPECT_EQ(access(foreign.c_str(), F_OK), 0);
  }
  close(held);
  for (const auto& path : {live, dead, plain, foreign}) unlink(path.c_str());
}

// The window's "Открыть шаблон" with the pipe's name held by a symlink or by another user's
// socket: the message, and no LibreOffice started (it would wait for that pipe forever).
TEST_F(PipeFile, HeldBySomeoneElseOpenTemplateStartsNothing) {
  const std::string started = path_ + "-started";
  auto options = OnPipe(name_);
  options.soffice = path_ + "-soffice";
  std::ofstream(options.soffice) << "#!/bin/sh\ntouch " << started << "\n";
  chmod(options.soffice.c_str(), 0700);
  const struct {
    const char* name;
    std::function<bool()> hold;  // false: cannot be made here
  } kHolders[] = {
      {"symlink", [&] { return symlink("/tmp", path_.c_str()) == 0; }},
      {"another user's socket",
       [&] {
         // Giving the socket away needs root.
         Bind(0700);
         return chown(path_.c_str(), 65534, 65534) == 0;
       }},
  };
  for (const auto& holder : kHolders) {
    SCOPED_TRACE(holder.name);
    unlink(path_.c_str());
    if (!holder.hold()) continue;
    test::RecordingMessenger messenger;
    LibreOfficeProcessor office(options);
    Worksheet sheet;
    EXPECT_FALSE(RunGuarded(messenger, [&] { OpenTemplate(office, sheet, messenger); }));
    EXPECT_EQ(messenger.Texts(), std::vector<std::string>{WithFullStop(ForeignPipeMessage(name_))});
    EXPECT_THROW(office.StartNew(), WordError);
    EXPECT_NE(access(started.c_str(), F_OK), 0) << "a LibreOffice was started";
  }
  unlink(options.soffice.c_str());
}

// Both exports fail at their first step when nothing runs, with the error box's text.
TEST(NoInstance, ExportsShowTheErrorBox) {
  test::RecordingMessenger messenger;
  LibreOfficeProcessor office(OnPipe("karbex-none-" + std::to_string(getpid())));
  Worksheet sheet;
  EXPECT_FALSE(RunGuarded(messenger, [&] { ExportResults(office, sheet); }));
  EXPECT_EQ(messenger.shown,
            (std::vector<test::ShownMessage>{{MessageKind::Error, WithFullStop(kNotRunning)}}));
}

}  // namespace
}  // namespace karbex
