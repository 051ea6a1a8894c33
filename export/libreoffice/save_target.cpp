#include "export/libreoffice/save_target.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "export/libreoffice/temporary_folder.h"
#include "worksheet/errors.h"
#include "worksheet/system_cause.h"

namespace karbex {

namespace {

// Less than this free and a failed save is put down to the disk being full.
constexpr unsigned long long kNearlyFull = 1024 * 1024;

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  const auto absolute = std::filesystem::absolute(file);
  return absolute.parent_path();
}

std::string CauseOf(int error, const std::filesystem::path& target) {
  if (error == ENOSPC || error == EDQUOT) return SystemCause(ENOSPC, FileAccess::Write);
  return SaveFailureCause(target);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A copy beside the target under a hidden name, synced before it takes the target's place.
int CopyBeside(const std::filesystem::path& from, const std::filesystem::path& target,
               mode_t mode) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"));
  const int out = mkostemp(pattern.data(), O_CLOEXEC);
  if (out < 0) {
    const int error = errno;
    close(in);
    return error;
  }
  int error = 0;
  char buffer[64 * 1024];
  while (error == 0) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    if (!WriteAll(out, buffer, static_cast<std::size_t>(got))) error = errno;
  }
  if (error == 0 && fchmod(out, mode) != 0) error = errno;
  if (error == 0 && fsync(out) != 0) error = errno;
  if (close(out) != 0 && error == 0) error = errno;
  close(in);
  if (error == 0 && rename(pattern.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(pattern.c_str());
  return error;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string SaveTargetProblem(const std::filesystem::path& file) {
  for (const auto& part : file) {
    if (part.string().size() > NAME_MAX) return "слишком длинное имя файла или папки";
  }
  if (std::filesystem::absolute(file).string().size() >= PATH_MAX)
    return "слишком длинный путь к файлу";
  const auto folder = FolderOf(file);
  struct stat info {};
  if (stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return SystemCause(EISDIR, FileAccess::Write);
  if (stat(folder.c_str(), &info) != 0) return "нет папки " + folder.string();
  if (!S_ISDIR(info.st_mode)) return folder.string() + " — не папка";
  struct statvfs volume {};
  if (statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
    return SystemCause(EROFS, FileAccess::Write);
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return "нет прав на запись в папку " + folder.string();
  if (access(file.c_str(), F_OK) == 0 && access(file.c_str(), W_OK) != 0)
    return "нет прав на запись в файл";
  return {};
}

std::string SaveFailureCause(const std::filesystem::path& file) {
  if (auto problem = SaveTargetProblem(file); !problem.empty()) return problem;
  struct statvfs volume {};
  if (statvfs(FolderOf(file).c_str(), &volume) == 0 &&
      static_cast<unsigned long long>(volume.f_bavail) * volume.f_frsize < kNearlyFull)
    return SystemCause(ENOSPC, FileAccess::Write);
  return "ошибка записи файла";
}

SaveStaging::SaveStaging(const std::filesystem::path& scratch) {
  std::string pattern =
      ((scratch.empty() ? TemporaryFolder() : scratch) / "karbex-save-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw WordError(
        "Нет временной папки для сохранения документа: " + std::string(std::strerror(errno)) + ".");
  folder_ = pattern;
}

SaveStaging::~SaveStaging() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path SaveStaging::FileFor(const std::filesystem::path& target) const {
  return folder_ / ("report" + target.extension().string());
}

std::string SaveStaging::MoveInto(const std::filesystem::path& target) const {
  const auto staged = FileFor(target);
  // A link stays a link: the file it names takes the report.
  std::error_code error;
  auto destination = std::filesystem::absolute(target);
  if (std::filesystem::is_symlink(destination, error))
    destination = std::filesystem::weakly_canonical(destination, error);
  // A report written again keeps the permissions of the one it replaces.
  struct stat old {};
  mode_t mode = 0;
  if (stat(destination.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  chmod(staged.c_str(), mode);
  int failure = 0;
  if (rename(staged.c_str(), destination.c_str()) != 0) {
    failure = errno;
    if (failure == EXDEV) failure = CopyBeside(staged, destination, mode);
  }
  if (failure != 0) return CauseOf(failure, destination);
  SyncFolder(destination.parent_path());
  return {};
}

}  // namespace karbex
