#include "export/process/installation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/private_folder.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;

// The wrapper as the installation ships it, cut to what is checked.
constexpr const char* kWrapper =
    "#!/bin/sh\n"
    "SAL_ENABLE_FILE_LOCKING=1\nexport SAL_ENABLE_FILE_LOCKING\n"
    "exec $RRCHECK $VALGRINDCHECK $STRACECHECK \"$sd_prog/oosplash\" \"$@\"\n";

void Executable(const fs::path& file, const std::string& content) {
  std::ofstream(file) << content;
  fs::permissions(file, fs::perms::owner_all);
}

// The shell wrapper is skipped only where starting its launcher directly is the same start.
TEST(DirectLauncher, OnlyForTheKnownWrapperWithNothingAdded) {
  const struct {
    const char* name;
    std::function<void(const fs::path& folder)> change;
    bool direct;
  } kCases[] = {
      {"the installation as shipped", [](const fs::path&) {}, true},
      {"an ooenv adds to the environment",
       [](const fs::path& folder) { std::ofstream(folder / "ooenv") << "export X=1\n"; }, false},
      {"a wrapper of another kind",
       [](const fs::path& folder) {
         Executable(folder / "soffice", "#!/bin/sh\nexec other \"$@\"\n");
       },
       false},
      {"no launcher", [](const fs::path& folder) { fs::remove(folder / "oosplash"); }, false},
      {"a debugging run", [](const fs::path&) { setenv("VALGRIND", "memcheck", 1); }, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const test::PrivateFolder folder;
    Executable(folder.Path() / "soffice", kWrapper);
    Executable(folder.Path() / "oosplash", "");
    Executable(folder.Path() / "soffice.bin", "");
    fs::create_directory(folder.Path() / "bin");
    fs::create_symlink(folder.Path() / "soffice", folder.Path() / "bin" / "soffice");
    c.change(folder.Path());
    const auto launcher = DirectLauncher(folder.Path() / "bin" / "soffice");
    unsetenv("VALGRIND");
    ASSERT_EQ(launcher.has_value(), c.direct);
    if (launcher) {
      EXPECT_EQ(launcher->program, fs::canonical(folder.Path()) / "oosplash");
      EXPECT_EQ(launcher->env, std::vector<std::string>{"SAL_ENABLE_FILE_LOCKING=1"});
    }
  }
}

}  // namespace
}  // namespace karbex
