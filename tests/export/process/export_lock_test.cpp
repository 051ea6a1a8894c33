#include "export/process/export_lock.h"
#include "tests/support/private_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "export/word_session.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;

class ExportLockTest : public ::testing::Test {
 protected:
  karbex::test::PrivateFolder scratch_;
  const fs::path folder_ = scratch_.Path();
  const fs::path home_ = folder_ / "home";
  std::error_code ec_;
};

// A runtime folder others may enter would let them take or break the lock; the fallback is a
// folder in the user's own home, never one in /tmp that another user could create first.
TEST_F(ExportLockTest, TheFolderIsTheRuntimeFolderOnlyWhenItIsPrivate) {
  const fs::path fallback = home_ / ".cache" / "karbex";
  const struct {
    const char* name;
    fs::perms mode;  // of the runtime folder; none: there is none
    bool used;
  } kCases[] = {
      {"private", fs::perms::owner_all, true},
      {"others may enter", fs::perms::owner_all | fs::perms::others_exec, false},
      {"missing", fs::perms::none, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto runtime = folder_ / c.name;
    if (c.mode != fs::perms::none) {
      fs::create_directories(runtime);
      fs::permissions(runtime, c.mode);
    }
    EXPECT_EQ(ExportLockFolderFrom(runtime, home_), c.used ? runtime : fallback);
    EXPECT_EQ(fs::status(ExportLockFolderFrom(runtime, home_)).permissions() & fs::perms::all,
              fs::perms::owner_all);
    if (c.mode != fs::perms::none) fs::permissions(runtime, fs::perms::owner_all);
  }
}

TEST_F(ExportLockTest, TheCacheFolderIsOursAndPrivateOrRefused) {
  const fs::path cache = home_ / ".cache";
  const fs::path none = folder_ / "no-runtime";
  // Made when missing; ours but open to others: narrowed.
  EXPECT_EQ(ExportLockFolderFrom(none, home_), cache / "karbex");
  fs::permissions(cache / "karbex", fs::perms::owner_all | fs::perms::group_all |
                                        fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ExportLockFolderFrom(none, home_), cache / "karbex");
  EXPECT_EQ(fs::status(cache / "karbex").permissions() & fs::perms::all, fs::perms::owner_all);
  // A link in its place could lead anywhere: refused.
  fs::remove(cache / "karbex");
  fs::create_directory_symlink(folder_, cache / "karbex");
  EXPECT_THROW(ExportLockFolderFrom(none, home_), WordError);
  fs::remove(cache / "karbex");
  if (geteuid() == 0) {
    fs::create_directory(cache / "karbex", ec_);
    ASSERT_EQ(chown((cache / "karbex").c_str(), 65534, 65534), 0);
    fs::permissions(cache / "karbex", fs::perms::owner_all);
    EXPECT_THROW(ExportLockFolderFrom(none, home_), WordError);
  }
  EXPECT_THROW(ExportLockFolderFrom(none, {}), WordError);
}

// Two windows of one user, started with different environments, take one lock.
TEST_F(ExportLockTest, TheEnvironmentDoesNotMoveTheFolder) {
  const char* kVariables[] = {"XDG_RUNTIME_DIR", "HOME", "XDG_CACHE_HOME"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : kVariables) {
    const char* given = std::getenv(name);
    saved.emplace_back(given != nullptr ? std::optional<std::string>(given) : std::nullopt);
  }
  for (const char* name : kVariables) unsetenv(name);
  const UserFolders bare = FoldersOfUser();
  fs::create_directories(folder_ / "runtime");
  fs::permissions(folder_ / "runtime", fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
  setenv("HOME", home_.c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
  const UserFolders set = FoldersOfUser();
  EXPECT_EQ(set.runtime, bare.runtime);
  EXPECT_EQ(set.home, bare.home);
  EXPECT_NE(set.home, home_);
  for (std::size_t i = 0; i < std::size(kVariables); ++i) {
    if (saved[i])
      setenv(kVariables[i], saved[i]->c_str(), 1);
    else
      unsetenv(kVariables[i]);
  }
}

TEST_F(ExportLockTest, OneHolderPerPipeUntilReleased) {
  auto first = ExportLock::TryTake("karbex-a", folder_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ExportLock::TryTake("karbex-a", folder_), nullptr);
  EXPECT_NE(ExportLock::TryTake("karbex-b", folder_), nullptr);
  first.reset();
  EXPECT_NE(ExportLock::TryTake("karbex-a", folder_), nullptr);
}

// An instance's own profile keeps the lock of its walks, so nothing of it is left elsewhere.
TEST_F(ExportLockTest, AFolderGivenKeepsTheLockFile) {
  const fs::path profile = folder_ / "profile";
  fs::create_directories(profile);
  auto held = ExportLock::TryTake("karbex-cli-1", profile);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(ExportLock::TryTake("karbex-cli-1", profile), nullptr);
  EXPECT_TRUE(fs::exists(profile / "export-karbex-cli-1.lock"));
}

}  // namespace
}  // namespace karbex
