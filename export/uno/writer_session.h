// The six commands on a Writer document over UNO. The selection is kept as a cursor of the
// document model: the view cursor drops text set inside table cells.
#pragma once

#include <chrono>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/util/XSearchDescriptor.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/process/bounded_calls.h"
#include "export/process/export_lock.h"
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
  std::size_t WalksInOffice() const { return walksInOffice_; }

 private:
  // Disposes the connection and kills an instance of our own. Safe from any thread.
  void GiveUp() noexcept;
  [[noreturn]] void NotAnswering(std::string_view what, std::chrono::milliseconds limit) const;

  const Setup setup_;
  const OwnInstance instance_;
  std::vector<std::filesystem::path> openedTemplates_;
  DocumentKey openedDocument_;
  std::size_t walksInOffice_ = 0;             // walks that ran there, for the tests and benchmarks
  BoundedCalls calls_{[this] { GiveUp(); }};  // last: stopped before the rest goes
};

template <typename F>
auto WriterState::Bounded(std::string_view what, std::chrono::milliseconds limit, F&& calls)
    -> decltype(calls()) {
  return calls_.Run(
      limit, std::forward<F>(calls), [&] { NotAnswering(what, limit); },
      [] { RethrowAsWordError(); });
}

class WriterSession : public WordSession {
 public:
  WriterSession(css::uno::Reference<css::uno::XComponentContext> remote,
                std::shared_ptr<WriterState> state);
  ~WriterSession() override;  // a walk left open releases its lock here

  void FileNew(const std::string& templatePath) override;
  void AppMaximize() override;
  void AppShow() override;
  void StartOfDocument() override;
  void EditFind(const std::string& text) override;
  void Insert(const std::string& text) override;
  bool Contains(const std::string& text) override;
  bool FoundBefore(const std::string& first, const std::string& second) override;
  bool InOneRow(const std::string& a, const std::string& b) override;
  std::vector<std::string> CellsAbove(const std::string& text) override;
  std::optional<std::vector<CellRows>> TablesHolding(const std::string& text,
                                                     const std::string& range) override;
  // The document's views are locked for the walk's calls over the pipe: no repaint after each
  // change; a walk inside the instance locks and unlocks them in its one call. A walk of another
  // session into the same instance meanwhile fails at its BeginWalk, having sent nothing.
  // Whether the walk runs inside the instance is decided here, by the user's macro policy as the
  // instance has it.
  void BeginWalk(std::size_t steps) override;
  void EndWalk() override;
  bool FillsInOneCall() const override { return fillsInOneCall_; }
  bool WillFillInOneCall() override;
  void FillAll(const std::vector<std::pair<std::string, std::string>>& steps) override;
  void FillSteps(const std::vector<FillStep>& steps) override;

  void SaveDocument(const std::filesystem::path& file);
  void CloseDocument();
  std::string DocumentText();
  // Closes every document and ends the instance.
  void TerminateOffice();
  // Lifts the locks on the views of text documents and removes the Basic libraries lent for a
  // walk that no walk holds any more: left by a walk whose connection was lost or whose program
  // died (a library would be saved into the user's profile). Does nothing while a walk runs.
  void ClearAbandonedWalks();

 private:
  css::uno::Reference<css::text::XTextDocument> ActiveDocument();
  css::uno::Reference<css::text::XTextDocument> Document();
  void UseDocument(css::uno::Reference<css::text::XTextDocument> document);
  void PrepareSearch();
  css::uno::Reference<css::text::XTextCursor> CursorAtStart();
  bool InMainText(const css::uno::Reference<css::text::XTextRange>& hit);
  DocumentKey KeyOf(const css::uno::Reference<css::text::XTextDocument>& document) const;
  css::uno::Reference<css::text::XTextDocument> OpenedDocument();
  // The first occurrence of the text in the main text, by Contains' rules, or null.
  css::uno::Reference<css::text::XTextCursor> FirstInMainText(const std::string& text);
  // Locks the views for a walk over the pipe, once.
  void LockViews();
  // Whether walks go inside the instance: asked for and the user's macro policy lets them.
  bool WalksInOffice();

  css::uno::Reference<css::uno::XComponentContext> remote_;
  css::uno::Reference<css::frame::XDesktop2> desktop_;
  std::shared_ptr<WriterState> state_;

  css::uno::Reference<css::text::XTextDocument> document_;
  css::uno::Reference<css::text::XText> body_;
  css::uno::Reference<css::util::XSearchable> searchable_;
  css::uno::Reference<css::util::XSearchDescriptor> search_;
  css::uno::Reference<css::text::XTextRangeCompare> compare_;
  css::uno::Reference<css::text::XTextCursor> selection_;
  // The selection spans the text just inserted; the insertion point is at its end.
  bool selectionIsInsert_ = false;
  css::uno::Reference<css::frame::XModel> locked_;
  bool fillsInOneCall_ = false;           // for the walk begun last
  std::optional<bool> macrosAllowed_;     // the user's policy, read once a connection
  std::unique_ptr<ExportLock> walkLock_;  // from BeginWalk to EndWalk
  bool walkOpen_ = false;                 // from BeginWalk to EndWalk
};

}  // namespace karbex::uno
