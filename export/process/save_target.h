// What can be known about a save's target folder before and after a save, so a failed save names
// its cause in words (LibreOffice's own text is an internal error code); and the way a save
// reaches its target.
#pragma once

#include <filesystem>
#include <string>

namespace karbex {

// Why the file cannot be written, or empty when nothing speaks against it: a name too long, a
// folder at its place, a missing folder, a read-only file system, no write permission.
std::string SaveTargetProblem(const std::filesystem::path& file);

// After a failed save: the cause that can still be seen (the above, or a full disk); a general
// one when none can.
std::string SaveFailureCause(const std::filesystem::path& file);

// A save goes into a folder of its own first (where the word processor's lock and temporary
// files stay) and is moved over the target only when complete: a failed or killed save leaves
// nothing beside the target, and a report that was there stays as it was until then.
class SaveStaging {
 public:
  // A fresh folder inside `scratch` (the instance's own profile, removed with it should the
  // program die), or in the temporary folder when `scratch` is empty. Throws WordError.
  explicit SaveStaging(const std::filesystem::path& scratch);
  ~SaveStaging();
  SaveStaging(const SaveStaging&) = delete;
  SaveStaging& operator=(const SaveStaging&) = delete;

  // Where the word processor writes, with the extension of `target`.
  std::filesystem::path FileFor(const std::filesystem::path& target) const;
  // Moves the staged file over `target`: a rename, or across file systems a copy into a
  // temporary file beside it, synced and renamed. Returns the cause of a failure in words, or
  // an empty string; on failure nothing new stays beside the target.
  std::string MoveInto(const std::filesystem::path& target) const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path staged_;
};

}  // namespace karbex
