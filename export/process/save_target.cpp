#include "export/process/save_target.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/errors.h"
#include "base/replace_file.h"
#include "base/system_cause.h"
#include "export/process/temporary_folder.h"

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

// Across file systems the staged report is copied into a temporary file beside the target and
// renamed over it, as every other save of the program does.
std::string CopyBeside(const std::filesystem::path& from, const std::filesystem::path& target) {
  std::ifstream in(from, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) return SaveFailureCause(target);
  const auto fault = ReplaceFile(target, bytes.view());
  return fault ? fault->cause : std::string();
}

// The file's data flushed to the disk; 0 or the errno of the failure.
int SyncFile(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  const int failure = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return failure;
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
    throw WordError("Нет временной папки для сохранения документа: " +
                    SystemCause(errno, FileAccess::Write) + ".");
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
  const mode_t mode = stat(destination.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode();
  int failure = chmod(staged.c_str(), mode) == 0 ? 0 : errno;
  // As ReplaceFile does: the bytes reach the disk before the name does, so a crash after the
  // rename never leaves an empty or cut report under the target's name.
  if (failure == 0) failure = SyncFile(staged);
  if (failure == 0 && rename(staged.c_str(), destination.c_str()) != 0) {
    failure = errno;
    if (failure == EXDEV) return CopyBeside(staged, destination);
  }
  if (failure != 0) return CauseOf(failure, destination);
  SyncFolder(destination.parent_path());
  return {};
}

}  // namespace karbex
