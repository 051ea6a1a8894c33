#include "export/libreoffice/pipe_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

namespace karbex {

bool IsValidPipeName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '_') return false;
  }
  return true;
}

std::filesystem::path PipeSocketPath(std::string_view name) {
  return "/tmp/OSL_PIPE_" + std::to_string(geteuid()) + "_" + std::string(name);
}

PipeState CheckPipe(std::string_view name) {
  const std::string path = PipeSocketPath(name).string();
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return PipeState::Absent;
  if (!S_ISSOCK(info.st_mode) || info.st_uid != geteuid()) return PipeState::Foreign;
  // Connecting to a Unix socket needs write permission on it.
  constexpr mode_t kOthersMayWrite = S_IWGRP | S_IWOTH;
  if ((info.st_mode & kOthersMayWrite) != 0 &&
      chmod(path.c_str(), info.st_mode & 07777 & ~kOthersMayWrite) != 0)
    return PipeState::Foreign;
  return PipeState::Ours;
}

void RemoveStalePipe(std::string_view name) {
  if (CheckPipe(name) == PipeState::Ours) unlink(PipeSocketPath(name).c_str());
}

}  // namespace karbex
