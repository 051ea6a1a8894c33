#include "export/libreoffice/save_target.h"

#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <system_error>

namespace karbex {

namespace {

// Less than this free and a failed save is put down to the disk being full.
constexpr unsigned long long kNearlyFull = 1024 * 1024;

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  const auto absolute = std::filesystem::absolute(file);
  return absolute.parent_path();
}

bool IsLeftover(const std::string& name, const std::string& lockName) {
  return name == lockName || (name.size() > 6 && name.starts_with("lu") && name.ends_with(".tmp"));
}

std::set<std::string> LeftoversIn(const std::filesystem::path& folder, const std::string& lock) {
  std::set<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const auto name = it->path().filename().string();
    if (IsLeftover(name, lock)) names.insert(name);
  }
  return names;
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
  if (stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return "это папка";
  if (stat(folder.c_str(), &info) != 0) return "нет папки " + folder.string();
  if (!S_ISDIR(info.st_mode)) return folder.string() + " — не папка";
  struct statvfs volume {};
  if (statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)
    return "диск доступен только для чтения";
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
    return "на диске нет места";
  return "ошибка записи файла";
}

SaveLeftovers::SaveLeftovers(const std::filesystem::path& file)
    : folder_(FolderOf(file)),
      lockName_(".~lock." + file.filename().string() + "#"),
      target_(std::filesystem::absolute(file)),
      targetExisted_(access(target_.c_str(), F_OK) == 0),
      before_(LeftoversIn(folder_, lockName_)) {}

void SaveLeftovers::RemoveNew() const {
  std::error_code ignored;
  if (!targetExisted_) std::filesystem::remove(target_, ignored);
  for (const auto& name : LeftoversIn(folder_, lockName_)) {
    if (before_.count(name) != 0) continue;
    std::filesystem::remove_all(folder_ / name, ignored);
  }
}

}  // namespace karbex
