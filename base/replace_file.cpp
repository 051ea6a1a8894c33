#include "base/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "base/system_cause.h"

namespace karbex {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = ".karbex-";
constexpr std::size_t kRandomPart = 6;  // mkostemp's XXXXXX

// The umask when the program started: before main no other thread runs, so reading it the only
// way there is (setting it and back) disturbs nobody. Used where /proc cannot be read.
const mode_t kStartUmask = [] {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}();

std::optional<mode_t> CurrentUmask() {
  FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return std::nullopt;
  std::optional<mode_t> mask;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned value = 0;
    if (std::sscanf(line, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value & 0777);
      break;
    }
  }
  std::fclose(status);
  return mask;
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() < 2 + kMarker.size() + kRandomPart || name.front() != '.') return false;
  const std::string_view tail = name.substr(name.size() - kRandomPart - kMarker.size());
  if (!tail.starts_with(kMarker)) return false;
  for (const char c : tail.substr(kMarker.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

// A lock that lasts as long as the descriptor: a save that dies lets go of its temporary file.
bool LockOpenFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

ReplaceFault Fault(ReplaceFault::Step step, int error) {
  return ReplaceFault{step, SystemCause(error, FileAccess::Write)};
}

// A fresh temporary file beside `target`, locked for as long as it is open; -errno on failure.
int CreateBeside(const fs::path& target, std::string& name) {
  const fs::path folder = target.parent_path();
  for (int attempt = 0; attempt < 4; ++attempt) {
    name = (folder / ("." + target.filename().string() + std::string(kMarker) + "XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -errno;
    // A sweep by another save may have taken the file between its creation and the lock.
    struct stat info {};
    if (LockOpenFile(fd, F_WRLCK) && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
  }
  return -EAGAIN;
}

}  // namespace

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t NewFileMode() { return 0666 & ~CurrentUmask().value_or(kStartUmask); }

void SweepStaleTemporaries(const fs::path& folder) {
  const int dirFd =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd =
        ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat info {};
    // Only this user's own regular files, and only when no living save holds them.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        LockOpenFile(fd, F_RDLCK))
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

StagedFile::~StagedFile() {
  if (fd_ < 0) return;
  ::unlink(temporary_.c_str());
  ::close(fd_);
}

std::optional<ReplaceFault> StagedFile::Open(const fs::path& path) {
  using Step = ReplaceFault::Step;
  std::error_code ec;
  fs::path target = fs::absolute(path, ec);
  if (ec) return Fault(Step::Create, ec.value());
  // A link is kept: the file it points to is the one replaced.
  if (fs::is_symlink(target, ec)) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return Fault(Step::Create, ec.value());
  }
  mode_t mode = 0;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) return Fault(Step::Create, EISDIR);
    mode = old.st_mode & 07777;
  } else {
    mode = NewFileMode();
  }
  SweepStaleTemporaries(target.parent_path());

  const int fd = CreateBeside(target, temporary_);
  if (fd < 0) return Fault(Step::Create, -fd);
  fd_ = fd;
  target_ = target;
  if (::fchmod(fd, mode) != 0) return Fault(Step::Write, errno);
  return std::nullopt;
}

std::optional<ReplaceFault> StagedFile::Commit() {
  int error = ::fsync(fd_) == 0 ? 0 : errno;
  // Renamed while still open and locked, so no sweep can take it in between.
  if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary_.c_str());
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error != 0) return Fault(ReplaceFault::Step::Write, error);
  // The rename itself reaches the disk with the folder.
  SyncFolder(target_.parent_path());
  return std::nullopt;
}

std::optional<ReplaceFault> ReplaceFile(const fs::path& path, std::string_view bytes) {
  StagedFile staged;
  if (auto fault = staged.Open(path)) return fault;
  if (const int error = WriteAll(staged.Descriptor(), bytes); error != 0)
    return Fault(ReplaceFault::Step::Write, error);
  return staged.Commit();
}

}  // namespace karbex
