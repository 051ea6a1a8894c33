// How long one call into a LibreOffice instance may take before it counts as not answering.
// Free of UNO, so the processor's options can carry it.
#pragma once

#include <chrono>

namespace karbex {

struct CallLimits {
  std::chrono::milliseconds call{10000};  // one command, the connection, a shutdown request
  std::chrono::milliseconds load{30000};  // a template load
  std::chrono::milliseconds save{30000};  // a save
  std::chrono::milliseconds walk{30000};  // a walk run inside the instance as one call
  // How long a lock a walk left on the user's document is tried to be lifted in the background.
  std::chrono::milliseconds leftLocks{300000};
};

}  // namespace karbex
