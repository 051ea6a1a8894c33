#include "export/walk.h"

#include <optional>
#include <utility>
#include <vector>

namespace karbex {

WalkScope::WalkScope(WordSession& session, std::size_t steps) : session_(session) {
  session_.BeginWalk(steps);
}

WalkScope::~WalkScope() {
  if (!open_) return;
  // Unwinding already carries the first failure; a second one must not replace it.
  try {
    session_.EndWalk();
  } catch (...) {
  }
}

void WalkScope::Finish() {
  open_ = false;
  session_.EndWalk();
}

std::unique_ptr<Worksheet> CopyOfTexts(const Worksheet& worksheet) {
  auto copy = std::make_unique<Worksheet>(worksheet.DecimalSeparator());
  for (FieldId id = 0; id < field::kCount; ++id) copy->SetText(id, worksheet.Text(id));
  copy->SetDetails(worksheet.Details());
  return copy;
}

std::string NothingToFillMessage(std::string_view placeholder) {
  return "В активном документе не найдено место для данных («" + std::string(placeholder) +
         "»). Ничего не записано.";
}

void SendWalk(WordSession& session, std::size_t steps,
              const std::function<WalkStep(std::size_t)>& stepAt, const WalkProgress& progress,
              const std::function<void()>& check) {
  // The bracket comes first: the session may refuse the document before anything is looked at.
  WalkScope scope(session, steps);
  if (check) check();
  if (steps > 0 && session.FillsInOneCall()) {
    std::vector<WordSession::FillStep> all;
    all.reserve(steps);
    for (std::size_t i = 0; i < steps; ++i) {
      WalkStep step = stepAt(i);
      all.push_back({std::string(step.placeholder), std::move(step.text)});
    }
    const auto begun = [&] {
      if (progress) progress(0, steps);
    };
    if (!session.ShowAndFill(all, true, begun))
      throw WordError(NothingToFillMessage(all.front().placeholder));
    scope.Finish();
    if (progress) progress(steps, steps);
    return;
  }
  std::optional<WalkStep> first;
  if (steps > 0) {
    first = stepAt(0);
    if (!session.Contains(std::string(first->placeholder)))
      throw WordError(NothingToFillMessage(first->placeholder));
  }
  session.AppShow();
  session.StartOfDocument();
  if (progress) progress(0, steps);
  for (std::size_t i = 0; i < steps; ++i) {
    // NOLINTNEXTLINE(bugprone-use-after-move): only step 0 takes it, once
    const WalkStep step = i == 0 ? *std::move(first) : stepAt(i);
    session.FillNext(std::string(step.placeholder), step.text);
    if (progress && i + 1 < steps) progress(i + 1, steps);
  }
  session.StartOfDocument();
  scope.Finish();
  // Not before: a word processor stuck at the end would show a walk done that is not.
  if (progress && steps > 0) progress(steps, steps);
}

void SendStepsInOneCall(WordSession& session, const std::vector<WordSession::FillStep>& steps,
                        const WalkProgress& progress, const std::function<void()>& check) {
  WalkScope scope(session, steps.size());
  if (check) check();
  const bool checkFirst = !steps.empty() && !steps.front().fromStart;
  const auto begun = [&] {
    if (progress) progress(0, steps.size());
  };
  if (!session.ShowAndFill(steps, checkFirst, begun))
    throw WordError(NothingToFillMessage(steps.front().placeholder));
  scope.Finish();
  if (progress && !steps.empty()) progress(steps.size(), steps.size());
}

}  // namespace karbex
