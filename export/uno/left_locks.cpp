#include "export/uno/left_locks.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "base/replace_file.h"
#include "export/process/export_lock.h"
#include "export/process/messages.h"

namespace karbex::uno {

namespace {

// A record holds a few entries; anything longer is none of ours.
constexpr std::streamsize kMaxRecordBytes = 64 * 1024;
// No walk takes more than one lock a document, and a lock is counted once per walk.
constexpr int kMaxCount = 64;

// A document's runtime id is a short word of the instance's; one that would split a line is
// none.
bool IsRuntimeId(const std::string& text) {
  return !text.empty() && text.size() <= 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

std::filesystem::path LeftLocksFile(std::string_view pipeName,
                                    const std::filesystem::path& folder) {
  return (folder.empty() ? ExportLockFolder() : folder) / ("left-locks-" + std::string(pipeName));
}

std::vector<LeftLock> ReadLeftLocks(const std::filesystem::path& file) {
  std::vector<LeftLock> locks;
  std::ifstream in(file, std::ios::binary);
  if (!in) return locks;
  std::string bytes(static_cast<std::size_t>(kMaxRecordBytes) + 1, '\0');
  in.read(bytes.data(), kMaxRecordBytes + 1);
  if (in.gcount() > kMaxRecordBytes) return locks;
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  std::istringstream lines(bytes);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    LeftLock lock;
    std::string extra;
    if (!(fields >> lock.document.socketDevice >> lock.document.socketInode >>
          lock.document.socketMadeSeconds >> lock.document.socketMadeNanoseconds >> lock.count >>
          lock.document.runtimeId) ||
        (fields >> extra) || !IsRuntimeId(lock.document.runtimeId) || lock.count < 1 ||
        lock.count > kMaxCount)
      continue;
    locks.push_back(std::move(lock));
  }
  return locks;
}

void WriteLeftLocks(const std::filesystem::path& file, const std::vector<LeftLock>& locks) {
  if (locks.empty()) {
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) throw WordError(LockFailedMessage(file.string(), error.message()));
    return;
  }
  std::ostringstream out;
  for (const LeftLock& lock : locks) {
    out << lock.document.socketDevice << ' ' << lock.document.socketInode << ' '
        << lock.document.socketMadeSeconds << ' ' << lock.document.socketMadeNanoseconds << ' '
        << lock.count << ' ' << lock.document.runtimeId << '\n';
  }
  if (const auto fault = ReplaceFile(file, out.str()))
    throw WordError(LockFailedMessage(file.string(), fault->cause));
}

void CountLeftLock(const std::filesystem::path& file, const DocumentKey& document, int change) {
  if (!document.Known() || !IsRuntimeId(document.runtimeId)) return;
  auto locks = ReadLeftLocks(file);
  const auto found = std::find_if(locks.begin(), locks.end(),
                                  [&](const LeftLock& lock) { return lock.document == document; });
  if (found == locks.end()) {
    if (change <= 0) return;
    locks.push_back({document, std::min(change, kMaxCount)});
  } else {
    found->count = std::min(found->count + change, kMaxCount);
    if (found->count <= 0) locks.erase(found);
  }
  WriteLeftLocks(file, locks);
}

}  // namespace karbex::uno
