// Lifts, on a thread of its own (background_retry.h), the locks on document views that walks
// of this program left in the user's instance (left_locks.h): after a walk over the pipe
// stopped past its deadline, as soon as the instance answers again; and at the start of a run,
// when an instance already runs on the pipe. It starts no instance, never blocks its caller,
// gives up quietly after its bound (the next attach lifts them then) and ends with its owner:
// a connection it is still waiting for is dropped then, and its thread joined.
#pragma once

#include <chrono>

#include "export/process/background_retry.h"
#include "export/uno/writer_state.h"

namespace karbex::uno {

class LockLifter {
 public:
  // `setup` as the processor's; `bound`: how long it tries after each Start.
  LockLifter(WriterState::Setup setup, std::chrono::milliseconds bound);

  // Tries from now on, for the bound; a try under way goes on. Safe from any thread.
  void Start() noexcept { retry_.Start(); }

 private:
  // One try: a connection, waited for until `until`, and the lifting its attach does. Whether
  // nothing is left to try: none recorded, or no instance to lift them in.
  bool TryOnce(BackgroundRetry::Clock::time_point until) const;
  bool Recorded() const;

  const WriterState::Setup setup_;
  BackgroundRetry retry_;  // last: its thread ends before the rest goes
};

}  // namespace karbex::uno
