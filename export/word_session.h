// The connection to the word processor: the six commands the exports send, and the two ways to
// obtain a session. The word processor is outside the program; no command returns a result.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/messenger.h"

namespace karbex {

class WordSession {
 public:
  virtual ~WordSession() = default;
  virtual void FileNew(const std::string& templatePath) = 0;
  virtual void AppMaximize() = 0;
  virtual void AppShow() = 0;
  virtual void StartOfDocument() = 0;
  virtual void EditFind(const std::string& text) = 0;
  virtual void Insert(const std::string& text) = 0;

  // Whether a search from the start of the active document, by EditFind's rules, finds the
  // text. Moves neither the selection nor the insertion point.
  virtual bool Contains(const std::string& text) = 0;

  // What a walk asks of the active document as it stands, so that a report an earlier export
  // (of this run or of another) left half filled is seen as such. Each looks at the first
  // occurrence of a text in the main text, found by Contains' rules, and moves nothing.
  // Whether `first` is there and stands before `second`, or `second` is not there at all.
  virtual bool FoundBefore(const std::string& first, const std::string& second) {
    (void)first;
    (void)second;
    return false;
  }
  // Whether both are there, in one row of one table.
  virtual bool InOneRow(const std::string& a, const std::string& b) {
    (void)a;
    (void)b;
    return true;
  }
  // The texts of the cells above it in its table's column, from the row under the table's
  // first (the heading) down; empty when it stands in no table.
  virtual std::vector<std::string> CellsAbove(const std::string& text) {
    (void)text;
    return {};
  }

  // The questions the checks before a walk will ask of the active document: the texts of their
  // Contains and InOneRow calls, of their CellsAbove calls (`above`) and the pairs of their
  // FoundBefore calls. A session may answer them from one look at the document, until it next
  // changes it or the walk ends; the answers are those the calls would give.
  struct DocumentQuestions {
    std::vector<std::string> texts;
    std::vector<std::string> above;
    std::vector<std::pair<std::string, std::string>> before;
  };
  virtual void Foresee(const DocumentQuestions& questions) { (void)questions; }

  // For a session kept from one export to the next: whether it still answers, having forgotten
  // the document it worked on, so the next export goes into the active one. A session that
  // cannot tell says no, and is not kept.
  virtual bool Renew() { return false; }

  // Bracket a walk of `steps` FillNext calls, so an implementation may batch the screen updates
  // and tell a walk that broke off from one that ended.
  virtual void BeginWalk(std::size_t steps) { (void)steps; }
  virtual void EndWalk() {}

  // EditFind, then Insert; a text with no characters is sent as one blank.
  void FillNext(const std::string& placeholder, const std::string& text) {
    EditFind(placeholder);
    Insert(InsertedText(text));
  }

  // Of each text table of the active document with a cell that holds `text`: the texts of its
  // cells `range` ("A3:D14"), row by row. Nothing when the session cannot read tables.
  using CellRows = std::vector<std::vector<std::string>>;
  virtual std::optional<std::vector<CellRows>> TablesHolding(const std::string& text,
                                                             const std::string& range) {
    (void)text;
    (void)range;
    return std::nullopt;
  }

  // A step of FillSteps: `fromStart`, it searches from the start of the document and is left out
  // when the document lacks its placeholder (Contains), as the cover's places after the results.
  struct FillStep {
    std::string placeholder;
    std::string text;
    bool fromStart = false;
  };
  virtual void FillSteps(const std::vector<FillStep>& steps) {
    for (const FillStep& step : steps) {
      if (step.fromStart) {
        if (!Contains(step.placeholder)) continue;
        StartOfDocument();
      }
      FillNext(step.placeholder, step.text);
    }
  }

  // The frame of a walk that fills in one call around its steps: AppShow, StartOfDocument,
  // FillSteps, StartOfDocument; `begun`, when given, is told before the steps are sent. With
  // `checkFirst`, a document that lacks the first step's placeholder (Contains) gets nothing,
  // not even the AppShow: then false.
  virtual bool ShowAndFill(const std::vector<FillStep>& steps, bool checkFirst,
                           const std::function<void()>& begun) {
    if (checkFirst && !steps.empty() && !Contains(steps.front().placeholder)) return false;
    AppShow();
    StartOfDocument();
    if (begun) begun();
    FillSteps(steps);
    StartOfDocument();
    return true;
  }

  // Whether FillAll sends all its steps at once; a walk then reads every text before sending.
  // Known for the walk begun last.
  virtual bool FillsInOneCall() const { return false; }
  // Whether the walks of this session will fill in one call, asked before one begins.
  virtual bool WillFillInOneCall() { return false; }
  // FillNext for each (placeholder, text) in order.
  virtual void FillAll(const std::vector<std::pair<std::string, std::string>>& steps) {
    for (const auto& [placeholder, text] : steps) FillNext(placeholder, text);
  }

 protected:
  static std::string InsertedText(const std::string& text) {
    return text.empty() ? std::string(" ") : text;
  }
};

class WordProcessor {
 public:
  virtual ~WordProcessor() = default;
  // Whether a word processor of this user runs, one AttachRunning reaches or one the user
  // started. Throws WordError when something else blocks the way (then nothing may be started).
  virtual bool InstanceRunning() {
    try {
      AttachRunning();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // The instance already running; throws WordError when none answers.
  virtual std::unique_ptr<WordSession> AttachRunning() = 0;
  // Throws WordError when a new instance could not open a document from the template; asked
  // before StartNew, so a template that would be refused starts nothing.
  virtual void CheckCanOpen(const std::string& templatePath) { (void)templatePath; }
  // A new instance; throws WordError when it cannot be started.
  virtual std::unique_ptr<WordSession> StartNew() = 0;
  // Makes a call in progress on another thread, and every later call, fail soon with a WordError;
  // an instance of the program's own is killed. Safe to call from any thread.
  virtual void Abort() noexcept {}
  // The work an Abort ended is over (its thread has returned): later calls go on as before.
  virtual void ClearAbort() noexcept {}
  // Lifts, in the background and within a bound, the locks on document views that walks of
  // this program left in the instance already running; starts none, never waits.
  virtual void LiftLeftLocks() noexcept {}
};

}  // namespace karbex
