#include "export/process/pipe_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <set>
#include <system_error>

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

std::filesystem::path InstanceSocketPrefix() {
  return "/tmp/OSL_PIPE_" + std::to_string(geteuid()) + "_SingleOfficeIPC_";
}

namespace {

struct Socket {
  std::filesystem::path path;
  ino_t inode;
};

// The single-instance sockets of this user's instances that no process has bound any more.
std::vector<Socket> StaleSockets() {
  const std::string prefix = InstanceSocketPrefix().filename().string();
  std::vector<Socket> candidates;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
    struct stat info {};
    if (entry.path().filename().string().starts_with(prefix) &&
        lstat(entry.path().c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
        info.st_uid == geteuid())
      candidates.push_back({entry.path(), info.st_ino});
  }
  if (candidates.empty()) return {};
  // Read after the folder: a socket bound since is no candidate, one listed above still has
  // its entry here unless its process is gone.
  std::ifstream list("/proc/net/unix");
  if (!list) return {};
  std::set<std::string> bound;
  for (std::string line; std::getline(list, line);) {
    if (const auto at = line.find(" /"); at != std::string::npos) bound.insert(line.substr(at + 1));
  }
  std::erase_if(candidates, [&](const Socket& s) { return bound.contains(s.path.string()); });
  return candidates;
}

}  // namespace

std::vector<std::filesystem::path> StaleInstanceSockets() {
  std::vector<std::filesystem::path> paths;
  for (const auto& socket : StaleSockets()) paths.push_back(socket.path);
  return paths;
}

void RemoveStalePipe(std::string_view name) {
  if (CheckPipe(name) == PipeState::Ours) unlink(PipeSocketPath(name).c_str());
  for (const auto& socket : StaleSockets()) {
    // Only the very file found stale: a new instance may have put its own there since.
    struct stat info {};
    if (lstat(socket.path.c_str(), &info) == 0 && info.st_ino == socket.inode)
      unlink(socket.path.c_str());
  }
}

}  // namespace karbex
