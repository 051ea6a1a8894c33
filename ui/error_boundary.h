// The one boundary between the window and the engine: every slot that calls into the
// Workbench or the Worksheet runs through Guarded, so an error ends in the error box and the
// event loop goes on. No exception may leave a slot: Qt cannot carry it through its event loop.
#pragma once

#include <utility>

#include "base/messenger.h"

namespace karbex::ui {

inline constexpr char kUnknownErrorText[] = "Внутренняя ошибка программы.";

// Returns false when an error was shown.
template <typename F>
bool Guarded(Messenger& messenger, F&& operation) noexcept {
  try {
    try {
      return RunGuarded(messenger, std::forward<F>(operation));
    } catch (...) {
      // Not a std::exception, or the error box itself failed: show what we can.
      messenger.Show(MessageKind::Error, kUnknownErrorText);
      return false;
    }
  } catch (...) {
    return false;
  }
}

}  // namespace karbex::ui
