// The one way this program puts a whole file in place: written beside the target, flushed to
// the disk and renamed over it, so a failed or killed save never leaves the target half-written.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace karbex {

// Why a file could not be put in place: the new file could not even be made beside the target,
// or it could not be written whole or moved over it. `cause` is in the words of SystemCause.
struct ReplaceFault {
  enum class Step { Create, Write } step;
  std::string cause;
};

// `bytes` as the whole file `path`, or the fault; on a fault the old file is as it was and no
// temporary file is left. A link is kept and the file it names is replaced; a file replaced
// keeps its permissions, a new one gets those the user's umask gives. Temporary files of an
// earlier save that was killed before its rename are removed from the folder first.
std::optional<ReplaceFault> ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// The same for a file written in pieces (a long table streamed out): Open makes the temporary
// file beside the target, the caller writes it through Descriptor() or TemporaryPath(), Commit
// puts it in place. Destroyed without a Commit, it leaves the target as it was and no
// temporary file.
class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  std::optional<ReplaceFault> Open(const std::filesystem::path& path);
  int Descriptor() const { return fd_; }
  const std::string& TemporaryPath() const { return temporary_; }
  // Flushed to the disk and renamed over the target.
  std::optional<ReplaceFault> Commit();

 private:
  std::filesystem::path target_;
  std::string temporary_;
  int fd_ = -1;
};

// The mode a new file of the user gets: 0666 without the bits of the current umask. Read
// without changing the umask, which other threads may depend on at that moment.
mode_t NewFileMode();

// Flushes a folder's entries (a rename into it) to the disk.
void SyncFolder(const std::filesystem::path& folder);

// Removes from `folder` the temporary files of saves by this user that died before their rename
// (named ".<name>.karbex-XXXXXX"); one still being written by a live save is kept.
void SweepStaleTemporaries(const std::filesystem::path& folder);

}  // namespace karbex
