#include "flow/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace karbex {

namespace {

std::string Named(const std::filesystem::path& p) { return "«" + p.string() + "»"; }

}  // namespace

std::optional<std::string> OutputTargetProblem(const std::filesystem::path& target,
                                               const std::vector<KeptFile>& kept) {
  namespace fs = std::filesystem;
  struct stat link {};
  struct stat file {};
  const bool named = ::lstat(target.c_str(), &link) == 0;
  const bool exists = ::stat(target.c_str(), &file) == 0;
  if (named && !exists && errno == ELOOP) return "ссылки на этот файл замкнуты в петлю";
  if (exists && S_ISDIR(file.st_mode)) return "это папка, а не файл";
  if (exists) {
    for (const KeptFile& k : kept) {
      struct stat other {};
      if (::stat(k.path.c_str(), &other) == 0 && other.st_dev == file.st_dev &&
          other.st_ino == file.st_ino)
        return "это " + k.what + " " + Named(k.path) + ", он не перезаписывается";
    }
    // A device or a pipe is written where it is, nothing is made beside it.
    if (!S_ISREG(file.st_mode)) return std::nullopt;
  }
  // A save follows a link to the file it names: that file's folder is the one written into.
  fs::path destination = target;
  if (named && S_ISLNK(link.st_mode)) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) destination = resolved;
  }
  const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    if (errno == ELOOP) return "ссылки на папку " + Named(folder) + " замкнуты в петлю";
    return "нет папки " + Named(folder);
  }
  if (!S_ISDIR(info.st_mode)) return Named(folder) + " — не папка";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "нет прав на запись в папку " + Named(folder);
  return std::nullopt;
}

}  // namespace karbex
