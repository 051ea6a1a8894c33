// What can be known about a save's target folder before and after LibreOffice writes there, so a
// failed save names its cause in words (LibreOffice's own text is an internal error code), and
// leaves nothing of its own behind.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace karbex {

// Why the file cannot be written, or empty when nothing speaks against it: a name too long, a
// folder at its place, a missing folder, a read-only file system, no write permission.
std::string SaveTargetProblem(const std::filesystem::path& file);

// After a failed save: the cause that can still be seen (the above, or a full disk); a general
// one when none can.
std::string SaveFailureCause(const std::filesystem::path& file);

// The files a save may leave beside its target when it fails: the lock file ".~lock.<name>#",
// temporary "lu*.tmp" files and a target cut short. Those that appeared since the snapshot are
// removed; a target that was there before stays.
class SaveLeftovers {
 public:
  explicit SaveLeftovers(const std::filesystem::path& file);
  void RemoveNew() const;

 private:
  std::filesystem::path folder_;
  std::string lockName_;
  std::filesystem::path target_;
  bool targetExisted_;
  std::set<std::string> before_;
};

}  // namespace karbex
