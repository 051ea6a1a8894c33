// A temporary folder of the test's own: made fresh (mode 0700) under TMPDIR or /tmp, removed with
// all it holds at the end. Never a fixed name, so another user's or another run's file is never
// hit.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace karbex::test {

class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "karbex-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
    path_ = pattern;
  }
  ~PrivateFolder() {
    // A forked child that exits runs this too: only the process that made the folder removes it.
    if (getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  // The same as a string, for the APIs that take one.
  std::string Str(const std::filesystem::path& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  pid_t owner_ = getpid();
};

// The folder of this test process, made on first use and removed when the process exits.
inline const PrivateFolder& ProcessFolder() {
  static const PrivateFolder folder;
  return folder;
}

}  // namespace karbex::test
