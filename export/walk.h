// What both exports share: the walk's frame of commands, its bracket and its progress report.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "export/word_session.h"
#include "worksheet/worksheet.h"

namespace karbex {

// Told after each step of a walk: steps done so far, steps in all. Runs on the caller's thread.
using WalkProgress = std::function<void(std::size_t done, std::size_t total)>;

// Keeps BeginWalk and EndWalk strictly paired, also when a command throws.
class WalkScope {
 public:
  WalkScope(WordSession& session, std::size_t steps);
  ~WalkScope();
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

  // Ends the walk; a failure of EndWalk itself then reaches the caller.
  void Finish();

 private:
  WordSession& session_;
  bool open_ = true;
};

// One step of a walk: the placeholder to find and the text to put in its place.
struct WalkStep {
  std::string_view placeholder;
  std::string text;
};

// A Worksheet of the same texts, with no reactions and no observers: what a walk reads while
// the original goes on changing.
std::unique_ptr<Worksheet> CopyOfTexts(const Worksheet& worksheet);

// What a walk says when the active document holds not even its first placeholder.
std::string NothingToFillMessage(std::string_view placeholder);

// What a walk says of a document that an earlier export left half filled: a part whose first
// places are filled and later ones not, or a depot's results without its cover row.
inline constexpr std::string_view kPartlyFilled =
    "Предыдущий экспорт в этот документ прерван: часть отчёта заполнена не до конца. Откройте "
    "шаблон заново.";

// Inside one WalkScope: AppShow, StartOfDocument, one FillNext per step, StartOfDocument.
// stepAt(i) is called just before step i is sent, so each text is read at its moment; a session
// that fills in one call gets all steps at once, read just before.
// A document without the first step's placeholder would only get every value piled up at its
// start: then the walk sends nothing and throws WordError with NothingToFillMessage.
// `check`, when given, runs first inside the bracket and may refuse the document by throwing.
// The last step is reported done only once the walk has ended.
void SendWalk(WordSession& session, std::size_t steps,
              const std::function<WalkStep(std::size_t)>& stepAt, const WalkProgress& progress,
              const std::function<void()>& check = {});

// The same frame around one FillSteps of all `steps`, for a session that fills in one call;
// `check` as SendWalk's.
void SendStepsInOneCall(WordSession& session, const std::vector<WordSession::FillStep>& steps,
                        const WalkProgress& progress, const std::function<void()>& check = {});

}  // namespace karbex
