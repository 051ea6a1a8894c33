#include "base/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/private_folder.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.insert(entry.path().filename().string());
    return names;
  }
  static mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(stat(file.c_str(), &info), 0);
    return info.st_mode & 07777;
  }

  test::PrivateFolder scratch_;
  const fs::path folder_ = scratch_.Path();
};

// Restores the umask however the test ends.
struct UmaskScope {
  explicit UmaskScope(mode_t mask) : saved(umask(mask)) {}
  ~UmaskScope() { umask(saved); }
  mode_t saved;
};

TEST_F(ReplaceFileTest, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
  struct Case {
    mode_t umask;
    mode_t expected;
  };
  for (const Case c : {Case{077, 0600}, Case{022, 0644}, Case{027, 0640}, Case{0, 0666}}) {
    const UmaskScope scope(c.umask);
    const fs::path file = folder_ / ("new-" + std::to_string(c.umask));
    ASSERT_FALSE(ReplaceFile(file, "text"));
    EXPECT_EQ(ModeOf(file), c.expected) << std::oct << c.umask;
    EXPECT_EQ(NewFileMode(), c.expected);
    EXPECT_EQ(umask(c.umask), c.umask) << "the umask itself is left as it was";
  }
  const fs::path kept = folder_ / "kept";
  Write(kept, "old");
  ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
  const UmaskScope scope(0);
  ASSERT_FALSE(ReplaceFile(kept, "new"));
  EXPECT_EQ(Read(kept), "new");
  EXPECT_EQ(ModeOf(kept), 0640u);
}

TEST_F(ReplaceFileTest, ALinkStaysAndTheFileItNamesIsReplaced) {
  fs::create_directory(folder_ / "real");
  Write(folder_ / "real" / "depot.karbex", "old");
  fs::create_symlink("real/depot.karbex", folder_ / "link.karbex");
  ASSERT_FALSE(ReplaceFile(folder_ / "link.karbex", "new"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.karbex"));
  EXPECT_EQ(Read(folder_ / "real" / "depot.karbex"), "new");

  fs::create_symlink("loop-b", folder_ / "loop-a");
  fs::create_symlink("loop-a", folder_ / "loop-b");
  const auto loop = ReplaceFile(folder_ / "loop-a", "x");
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->cause, "слишком много символических ссылок");
}

// A write cut short (a full disk, here a file-size limit) and the targets that cannot be made.
TEST_F(ReplaceFileTest, AFailureLeavesTheOldFileAndNoTemporary) {
  const fs::path file = folder_ / "table.csv";
  Write(file, "old");
  std::optional<ReplaceFault> fault;
  testing::WithFileSizeLimit(16, [&] { fault = ReplaceFile(file, std::string(1000, 'x')); });
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->step, ReplaceFault::Step::Write);
  EXPECT_EQ(fault->cause, "файл слишком велик");
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"table.csv"});

  struct Case {
    fs::path target;
    std::string cause;
  };
  for (const Case& c : {Case{folder_ / "no" / "table.csv", "нет такой папки"},
                        Case{folder_, "это папка, а не файл"}}) {
    const auto refused = ReplaceFile(c.target, "x");
    ASSERT_TRUE(refused) << c.target;
    EXPECT_EQ(refused->step, ReplaceFault::Step::Create);
    EXPECT_EQ(refused->cause, c.cause);
  }
  EXPECT_EQ(Names(), std::set<std::string>{"table.csv"});
}

// Temporaries of a save that died are swept; one a living save holds, and files that only look
// alike, stay.
TEST_F(ReplaceFileTest, TheNextSaveSweepsTemporariesOfDeadSaves) {
  const std::string dead = ".depot.karbex.karbex-a1B2c3";
  const std::string otherTarget = ".report.odt.karbex-Zz0099";
  const std::string living = ".depot.karbex.karbex-LIVE00";
  const std::string foreign = ".depot.karbex.q1w2e3";  // another program's pattern
  for (const auto& name : {dead, otherTarget, living, foreign}) Write(folder_ / name, "partial");
  const int held = open((folder_ / living).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);
  std::string notMine;
  if (geteuid() == 0) {
    notMine = ".other.csv.karbex-nobody";
    Write(folder_ / notMine, "theirs");
    ASSERT_EQ(chown((folder_ / notMine).c_str(), 65534, 65534), 0);
  }

  ASSERT_FALSE(ReplaceFile(folder_ / "depot.karbex", "saved"));
  std::set<std::string> expected{"depot.karbex", living, foreign};
  if (!notMine.empty()) expected.insert(notMine);
  EXPECT_EQ(Names(), expected);
  close(held);

  // Once its save is gone, the next save takes it too.
  ASSERT_FALSE(ReplaceFile(folder_ / "depot.karbex", "again"));
  expected.erase(living);
  EXPECT_EQ(Names(), expected);
}

// A save in progress while another thread starts a child: the child must not inherit the file.
TEST_F(ReplaceFileTest, TheTemporaryFileIsClosedOnExec) {
  StagedFile staged;
  ASSERT_FALSE(staged.Open(folder_ / "table.csv"));
  EXPECT_NE(fcntl(staged.Descriptor(), F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
}  // namespace karbex
