#include "export/walk.h"

#include <utility>
#include <vector>

namespace karbex {

WalkScope::WalkScope(WordSession& session) : session_(session) { session_.BeginWalk(); }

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

void SendWalk(WordSession& session, std::size_t steps,
              const std::function<WalkStep(std::size_t)>& stepAt, const WalkProgress& progress) {
  WalkScope scope(session);
  session.AppShow();
  session.StartOfDocument();
  if (progress) progress(0, steps);
  if (session.FillsInOneCall()) {
    std::vector<std::pair<std::string, std::string>> all;
    all.reserve(steps);
    for (std::size_t i = 0; i < steps; ++i) {
      WalkStep step = stepAt(i);
      all.emplace_back(std::string(step.placeholder), std::move(step.text));
    }
    session.FillAll(all);
    if (progress && steps > 0) progress(steps, steps);
  } else {
    for (std::size_t i = 0; i < steps; ++i) {
      const WalkStep step = stepAt(i);
      session.FillNext(std::string(step.placeholder), step.text);
      if (progress) progress(i + 1, steps);
    }
  }
  session.StartOfDocument();
  scope.Finish();
}

}  // namespace karbex
