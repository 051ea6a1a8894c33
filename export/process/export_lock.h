// One walk at a time into one instance, across every window and program of this user: a lock
// file per pipe, held from BeginWalk to EndWalk. Two walks into one document would interleave
// their values.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace karbex {

// The folder of this user's export locks, the same for every program of the user whatever its
// environment says (two windows, one started with XDG_RUNTIME_DIR and one without, share it):
// /run/user/<uid> when it is a folder of this user that nobody else may enter, else
// .cache/karbex/ in the home folder the user database names, made with mode 0700: never a shared
// folder where another user could plant the name first. Throws WordError when neither can be
// had safely.
std::filesystem::path ExportLockFolder();
// The runtime and home folders of this user, by the user id and the user database alone.
struct UserFolders {
  std::filesystem::path runtime;
  std::filesystem::path home;
};
UserFolders FoldersOfUser();
// The choice of ExportLockFolder between the runtime folder and the home folder given.
std::filesystem::path ExportLockFolderFrom(const std::filesystem::path& runtime,
                                           const std::filesystem::path& home);

class ExportLock {
 public:
  // Null when another walk into the instance on the pipe holds the lock; throws WordError when
  // the lock file cannot be opened. The lock file is kept in `folder` (an instance's own
  // profile, so that it goes with it), or in ExportLockFolder() when `folder` is empty.
  static std::unique_ptr<ExportLock> TryTake(std::string_view pipeName,
                                             const std::filesystem::path& folder = {});
  ~ExportLock();
  ExportLock(const ExportLock&) = delete;
  ExportLock& operator=(const ExportLock&) = delete;

 private:
  explicit ExportLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace karbex
