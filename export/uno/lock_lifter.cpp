#include "export/uno/lock_lifter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "export/process/pipe_guard.h"
#include "export/uno/left_locks.h"
#include "export/uno/uno_connection.h"
#include "export/uno/writer_session.h"

namespace karbex::uno {

namespace {

// Between two tries, when one ended without lifting (the connection dropped by a walk's
// deadline, the walk lock held by a walk).
constexpr auto kRetryInterval = std::chrono::seconds(1);

}  // namespace

LockLifter::LockLifter(WriterState::Setup setup, std::chrono::milliseconds bound)
    : setup_(std::move(setup)),
      retry_([this](BackgroundRetry::Clock::time_point until) { return TryOnce(until); },
             [pipe = setup_.pipeName] { Disconnect(pipe); }, bound, kRetryInterval) {}

bool LockLifter::Recorded() const {
  try {
    return !ReadLeftLocks(LeftLocksFile(setup_.pipeName, setup_.scratchFolder)).empty();
  } catch (const WordError&) {
    return false;  // no folder for the record: nothing was recorded there
  }
}

bool LockLifter::TryOnce(BackgroundRetry::Clock::time_point until) const {
  // An instance that ended took its locks along.
  if (!Recorded() || CheckPipe(setup_.pipeName) != PipeState::Ours) return true;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(until - BackgroundRetry::Clock::now());
  if (left <= std::chrono::milliseconds(0)) return false;
  // A state of its own: its deadlines drop only a connection that does not answer, and the
  // owner's calls never wait for them.
  auto setup = setup_;
  setup.limits.call = std::min(setup.limits.call, left);
  const auto state = std::make_shared<WriterState>(std::move(setup), WriterState::OwnInstance{});
  try {
    // A stopped instance answers this as soon as it goes on.
    const auto remote =
        state->Bounded("подключение", left, [&] { return Connect(state->PipeName()); });
    if (!remote.is()) return true;
    // Its attach lifts what the record holds, unless a walk runs.
    const WriterSession session(remote, state);
  } catch (const WordError&) {
    // Not answering yet: the next try.
  }
  return !Recorded();
}

}  // namespace karbex::uno
