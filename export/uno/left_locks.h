// The locks on a document's views that walks over the pipe took and have not lifted yet,
// recorded beside the walk lock (a walk stopped past its deadline, a program killed mid-walk),
// so that exactly those are lifted later, by any program of the user, and never one the user
// or another program took. Read and written only while the walk lock of the pipe is held.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "export/uno/writer_state.h"

namespace karbex::uno {

struct LeftLock {
  DocumentKey document;
  int count = 0;
  bool operator==(const LeftLock&) const = default;
};

// The record of the pipe's instance, in `folder` (an instance's own profile) or, when empty,
// in ExportLockFolder().
std::filesystem::path LeftLocksFile(std::string_view pipeName, const std::filesystem::path& folder);

// What the record holds; nothing for a missing or unreadable record, and a line that is no
// entry is left out.
std::vector<LeftLock> ReadLeftLocks(const std::filesystem::path& file);
// The record made to hold `locks`, removed when there are none. Throws WordError when it cannot
// be written.
void WriteLeftLocks(const std::filesystem::path& file, const std::vector<LeftLock>& locks);
// One more lock (`change` 1) or one fewer (-1) on the document.
void CountLeftLock(const std::filesystem::path& file, const DocumentKey& document, int change);

}  // namespace karbex::uno
