#include "export/libreoffice/export_lock.h"
#include "tests/support/private_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace karbex {
namespace {

namespace fs = std::filesystem;

class ExportLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* given = std::getenv("XDG_RUNTIME_DIR")) saved_ = given;
  }
  void TearDown() override {
    if (saved_)
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  karbex::test::PrivateFolder scratch_;
  const fs::path folder_ = scratch_.Path();
  std::optional<std::string> saved_;
};

// A runtime folder others may enter would let them take or break the lock.
TEST_F(ExportLockTest, TheFolderIsTheRuntimeFolderOnlyWhenItIsPrivate) {
  const fs::path fallback = "/tmp/karbex-" + std::to_string(geteuid());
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

}  // namespace
}  // namespace karbex
