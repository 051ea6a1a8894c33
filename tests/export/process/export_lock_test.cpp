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
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* given = std::getenv(name);
      saved_.emplace_back(given != nullptr ? std::optional<std::string>(given) : std::nullopt);
    }
    // The fallback goes into a home of the test's own.
    setenv("HOME", (folder_ / "home").c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i])
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
  }
  static constexpr const char* kVariables[] = {"XDG_RUNTIME_DIR", "HOME", "XDG_CACHE_HOME"};
  karbex::test::PrivateFolder scratch_;
  const fs::path folder_ = scratch_.Path();
  std::vector<std::optional<std::string>> saved_;
  std::error_code ec_;
};

// A runtime folder others may enter would let them take or break the lock; the fallback is a
// folder in the user's own home, never one in /tmp that another user could create first.
TEST_F(ExportLockTest, TheFolderIsTheRuntimeFolderOnlyWhenItIsPrivate) {
  const fs::path fallback = folder_ / "home" / ".cache" / "karbex";
  const struct {
    const char* name;
    fs::perms mode;  // of the runtime folder; none: XDG_RUNTIME_DIR unset
    bool used;
  } kCases[] = {
      {"private", fs::perms::owner_all, true},
      {"others may enter", fs::perms::owner_all | fs::perms::others_exec, false},
      {"unset", fs::perms::none, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto runtime = folder_ / c.name;
    fs::create_directories(runtime);
    fs::permissions(runtime, c.mode);
    if (c.mode == fs::perms::none)
      unsetenv("XDG_RUNTIME_DIR");
    else
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(ExportLockFolder(), c.used ? runtime : fallback);
    EXPECT_EQ(fs::status(ExportLockFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::permissions(runtime, fs::perms::owner_all);
  }
}

TEST_F(ExportLockTest, TheCacheFolderIsOursAndPrivateOrRefused) {
  unsetenv("XDG_RUNTIME_DIR");
  const fs::path cache = folder_ / "cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  // Made when missing; ours but open to others: narrowed.
  EXPECT_EQ(ExportLockFolder(), cache / "karbex");
  fs::permissions(cache / "karbex", fs::perms::owner_all | fs::perms::group_all |
                                        fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ExportLockFolder(), cache / "karbex");
  EXPECT_EQ(fs::status(cache / "karbex").permissions() & fs::perms::all, fs::perms::owner_all);
  // A link in its place could lead anywhere: refused.
  fs::remove(cache / "karbex");
  fs::create_directory_symlink(folder_, cache / "karbex");
  EXPECT_THROW(ExportLockFolder(), WordError);
  fs::remove(cache / "karbex");
  if (geteuid() == 0) {
    fs::create_directory(cache / "karbex", ec_);
    ASSERT_EQ(chown((cache / "karbex").c_str(), 65534, 65534), 0);
    fs::permissions(cache / "karbex", fs::perms::owner_all);
    EXPECT_THROW(ExportLockFolder(), WordError);
  }
}

TEST_F(ExportLockTest, OneHolderPerPipeUntilReleased) {
  setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  fs::permissions(folder_, fs::perms::owner_all);
  auto first = ExportLock::TryTake("karbex-a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ExportLock::TryTake("karbex-a"), nullptr);
  EXPECT_NE(ExportLock::TryTake("karbex-b"), nullptr);
  first.reset();
  EXPECT_NE(ExportLock::TryTake("karbex-a"), nullptr);
}

// An instance's own profile keeps the lock of its walks, so nothing of it is left elsewhere.
TEST_F(ExportLockTest, AFolderGivenKeepsTheLockFile) {
  unsetenv("XDG_RUNTIME_DIR");
  const fs::path profile = folder_ / "profile";
  fs::create_directories(profile);
  auto held = ExportLock::TryTake("karbex-cli-1", profile);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(ExportLock::TryTake("karbex-cli-1", profile), nullptr);
  EXPECT_TRUE(fs::exists(profile / "export-karbex-cli-1.lock"));
  EXPECT_FALSE(fs::exists(folder_ / "home")) << "the shared lock folder was made";
}

}  // namespace
}  // namespace karbex
