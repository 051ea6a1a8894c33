#include "export/libreoffice/export_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "export/libreoffice/messages.h"
#include "export/word_session.h"

namespace karbex {

namespace {

// A folder of this user, no symlink, that nobody else may enter.
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

std::filesystem::path ExportLockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != '\0' && IsPrivateFolder(runtime))
    return runtime;
  const std::string own = "/tmp/karbex-" + std::to_string(geteuid());
  if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
    throw WordError(LockFailedMessage(own, std::strerror(errno)));
  if (!IsPrivateFolder(own))
    throw WordError(LockFailedMessage(own, "папка чужая или доступна другим"));
  return own;
}

std::unique_ptr<ExportLock> ExportLock::TryTake(std::string_view pipeName) {
  const auto file = ExportLockFolder() / ("export-" + std::string(pipeName) + ".lock");
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw WordError(LockFailedMessage(file.string(), std::strerror(errno)));
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    throw WordError(LockFailedMessage(file.string(), std::strerror(error)));
  }
  return std::unique_ptr<ExportLock>(new ExportLock(fd));
}

ExportLock::~ExportLock() { close(fd_); }

}  // namespace karbex
