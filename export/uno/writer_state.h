// What a processor and the sessions it hands out share: the setup, the bounded calls and what
// the run has learnt of the instance's documents.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "export/process/bounded_calls.h"
#include "export/uno/call_limits.h"
#include "export/uno/uno_connection.h"
#include "export/word_session.h"

namespace karbex::uno {

using karbex::CallLimits;

// A document of one instance, known across connections: the instance's pipe socket (a new
// instance makes a new one; its inode may be reused, never with the same time to the
// nanosecond) and the document's runtime id in it. Empty when either is unknown.
struct DocumentKey {
  unsigned long long socketDevice = 0;
  unsigned long long socketInode = 0;
  long long socketMadeSeconds = 0;
  long socketMadeNanoseconds = 0;
  std::string runtimeId;
  bool Known() const { return !runtimeId.empty(); }
  bool operator==(const DocumentKey&) const = default;
};

// What a processor and the sessions it hands out share. One thread at a time uses it, except
// for Abort and the watchdog, which may come from any thread.
class WriterState {
 public:
  struct Setup {
    std::string pipeName;
    bool ownInstance = false;  // on a profile of our own: the program may kill it
    CallLimits limits;
    std::vector<std::filesystem::path> templateFolders;
    // Where saves are written before they are moved into place: the profile of an instance of
    // our own, or empty for the temporary folder.
    std::filesystem::path scratchFolder;
    bool walkInOffice = false;  // the fill steps of a walk run inside the instance as one call
  };
  // The instance of our own, as the processor that started it lets the state see and end it.
  struct OwnInstance {
    std::function<bool()> started;  // it was started and not yet reaped
    std::function<void()> kill;     // from the watchdog's thread or the one that aborts
  };
  WriterState(Setup setup, OwnInstance instance);
  WriterState(const WriterState&) = delete;
  WriterState& operator=(const WriterState&) = delete;

  // Every call into the instance goes through here: past its limit the connection is disposed,
  // an instance of our own is killed, and the call fails with "LibreOffice не отвечает".
  template <typename F>
  auto Bounded(std::string_view what, std::chrono::milliseconds limit, F&& calls)
      -> decltype(calls());
  void ThrowIfAborted() const { calls_.ThrowIfAborted(); }
  // Every call in progress and every later one fails, until ClearAbort. Safe from any thread.
  void Abort() noexcept { calls_.Abort(); }
  // Once the work that Abort ended is over; the connection it dropped is made anew on attach.
  void ClearAbort() noexcept { calls_.ClearAbort(); }

  const Setup& Config() const { return setup_; }
  const std::string& PipeName() const { return setup_.pipeName; }
  const CallLimits& Limits() const { return setup_.limits; }

  // Templates opened so far, as canonical paths: never a target of a save.
  void NoteOpenedTemplate(std::filesystem::path file) {
    openedTemplates_.push_back(std::move(file));
  }
  const std::vector<std::filesystem::path>& OpenedTemplates() const { return openedTemplates_; }
  // The document the last FileNew made, for when the instance names no current one.
  void NoteOpenedDocument(DocumentKey key) { openedDocument_ = std::move(key); }
  const DocumentKey& OpenedDocument() const { return openedDocument_; }
  void NoteWalkInOffice() { ++walksInOffice_; }
  // A lock a walk took on a document's views could not be lifted (recorded in left_locks.h):
  // the handler, set before the first session, tries again in the background.
  void OnLockLeft(std::function<void()> handler) { onLockLeft_ = std::move(handler); }
  void NoteLockLeft() const {
    if (onLockLeft_) onLockLeft_();
  }
  std::size_t WalksInOffice() const { return walksInOffice_; }

 private:
  // Disposes the connection and kills an instance of our own. Safe from any thread.
  void GiveUp() noexcept;
  [[noreturn]] void NotAnswering(std::string_view what, std::chrono::milliseconds limit) const;

  const Setup setup_;
  const OwnInstance instance_;
  std::vector<std::filesystem::path> openedTemplates_;
  DocumentKey openedDocument_;
  std::size_t walksInOffice_ = 0;  // walks that ran there, for the tests and benchmarks
  std::function<void()> onLockLeft_;
  BoundedCalls calls_{[this] { GiveUp(); }};  // last: stopped before the rest goes
};

template <typename F>
auto WriterState::Bounded(std::string_view what, std::chrono::milliseconds limit, F&& calls)
    -> decltype(calls()) {
  return calls_.Run(
      limit, std::forward<F>(calls), [&] { NotAnswering(what, limit); },
      [] { RethrowAsWordError(); });
}

}  // namespace karbex::uno
