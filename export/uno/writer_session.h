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

#include "export/process/export_lock.h"
#include "export/uno/office_walk.h"
#include "export/uno/uno_connection.h"
#include "export/uno/writer_state.h"
#include "export/word_session.h"

namespace karbex::uno {

class WriterSession : public WordSession {
 public:
  WriterSession(css::uno::Reference<css::uno::XComponentContext> remote,
                std::shared_ptr<WriterState> state);
  ~WriterSession() override;  // a walk left open releases its lock here; the routine goes back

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
  // One call of the lent routine answers the questions, when walks go inside the instance.
  void Foresee(const DocumentQuestions& questions) override;
  bool Renew() override;
  // Whether the last Foresee's answers still hold: for the tests.
  bool Foreseen() const { return survey_.has_value(); }
  // The frame goes into the routine's call with the steps.
  bool ShowAndFill(const std::vector<FillStep>& steps, bool checkFirst,
                   const std::function<void()>& begun) override;
  bool WillFillInOneCall() override;
  void FillAll(const std::vector<std::pair<std::string, std::string>>& steps) override;
  void FillSteps(const std::vector<FillStep>& steps) override;

  void SaveDocument(const std::filesystem::path& file);
  void CloseDocument();
  std::string DocumentText();
  // The changes from here on are kept as one that RevertChanges takes back. Returns the main
  // text as it stands, or nothing when the document keeps no undo.
  std::optional<std::string> KeepChanges();
  // The document as it was at KeepChanges, when Writer can give it back whole: exactly that one
  // change to undo, and the main text `kept` afterwards. False when it cannot; the document is
  // then no longer fit to reuse.
  bool RevertChanges(const std::optional<std::string>& kept);
  // Closes every document and ends the instance.
  void TerminateOffice();
  // Lifts the locks on documents' views that walks over the pipe recorded and left, and removes
  // the Basic libraries lent for a walk, that no walk holds any more: left by a walk whose
  // connection was lost or whose program died (a library would be saved into the user's
  // profile). Does nothing while a walk runs.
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
  // Locks the views for a walk over the pipe, once, and records it (left_locks.h); the record
  // loses it once it is lifted, or keeps it for a later attach or the background lifting.
  void LockViews();
  std::filesystem::path LeftLocksRecord() const;
  void ForgetLock() noexcept;
  void LockLeft() noexcept;
  void LiftRecordedLocks();
  // Whether walks go inside the instance: asked for and the user's macro policy lets them.
  bool WalksInOffice();
  // The steps inside the instance, from the selection; nothing when they could not go there.
  std::optional<OfficeWalkEnd> FillInOffice(const std::vector<FillStep>& steps, bool frame);
  void GoOnOverThePipe(const std::vector<FillStep>& steps, const std::optional<OfficeWalkEnd>& end);
  // What Foresee learnt of a text, while it holds.
  const SurveyedText* Surveyed(const std::string& text) const;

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
  DocumentKey lockedKey_;                 // of locked_, as recorded
  bool fillsInOneCall_ = false;           // for the walk begun last
  std::optional<bool> macrosAllowed_;     // the user's policy, read once a connection
  std::unique_ptr<LentRoutine> routine_;  // lent at the first walk inside, kept to the end
  // The last Foresee's answers, until the document changes.
  struct Survey {
    std::vector<std::string> texts;
    DocumentSurvey answer;
    std::vector<std::pair<std::string, std::string>> before;
    std::vector<std::string> above;
  };
  std::optional<Survey> survey_;
  std::unique_ptr<ExportLock> walkLock_;  // from BeginWalk to EndWalk
  bool walkOpen_ = false;                 // from BeginWalk to EndWalk
};

}  // namespace karbex::uno
