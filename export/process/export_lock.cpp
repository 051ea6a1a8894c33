#include "export/process/export_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/system_cause.h"
#include "export/process/messages.h"
#include "export/word_session.h"

namespace karbex {

namespace {

namespace fs = std::filesystem;

bool IsOwnFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

// A folder of this user, no symlink, that nobody else may enter.
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && IsOwnFolder(info) && (info.st_mode & 077) == 0;
}

// The home folder the user database names: $HOME may differ between two programs of one user.
fs::path HomeFolder() {
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

// `path` as a folder of this user that nobody else may enter: made when missing, its mode
// narrowed when it is ours; anything else (a link, another user's folder) is refused.
void MakePrivateFolder(const fs::path& path) {
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    throw WordError(LockFailedMessage(path.string(), SystemCause(errno, FileAccess::Write)));
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !IsOwnFolder(info))
    throw WordError(LockFailedMessage(path.string(), "папка чужая или не папка"));
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
    throw WordError(LockFailedMessage(path.string(), SystemCause(errno, FileAccess::Write)));
}

}  // namespace

fs::path ExportLockFolderFrom(const fs::path& runtime, const fs::path& home) {
  if (!runtime.empty() && IsPrivateFolder(runtime.string())) return runtime;
  if (home.empty())
    throw WordError(LockFailedMessage("~/.cache/karbex", "не найдена домашняя папка"));
  const fs::path own = home / ".cache" / "karbex";
  MakePrivateFolder(own);
  return own;
}

UserFolders FoldersOfUser() {
  // Where the session manager makes XDG_RUNTIME_DIR; the variable itself is not asked.
  return {"/run/user/" + std::to_string(geteuid()), HomeFolder()};
}

fs::path ExportLockFolder() {
  const auto folders = FoldersOfUser();
  return ExportLockFolderFrom(folders.runtime, folders.home);
}

std::unique_ptr<ExportLock> ExportLock::TryTake(std::string_view pipeName, const fs::path& folder) {
  const auto file = (folder.empty() ? ExportLockFolder() : folder) /
                    ("export-" + std::string(pipeName) + ".lock");
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    throw WordError(LockFailedMessage(file.string(), SystemCause(errno, FileAccess::Write)));
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    throw WordError(LockFailedMessage(file.string(), SystemCause(error, FileAccess::Write)));
  }
  return std::unique_ptr<ExportLock>(new ExportLock(fd));
}

ExportLock::~ExportLock() { close(fd_); }

}  // namespace karbex
