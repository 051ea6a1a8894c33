#include "export/process/bounded_calls.h"

#include <string>

#include "base/errors.h"
#include "export/process/messages.h"

namespace karbex {

void BoundedCalls::ThrowIfAborted() const {
  if (aborted_) throw WordError(std::string(kAborted));
}

void BoundedCalls::Abort() noexcept {
  aborted_ = true;
  GiveUp();
}

void BoundedCalls::GiveUp() noexcept {
  if (giveUp_) giveUp_();
}

}  // namespace karbex
