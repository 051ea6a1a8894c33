// Message boxes reach the user through this interface: the window, the command line and the
// tests each implement it.
#pragma once

#include <exception>
#include <string>

#include "base/errors.h"

namespace karbex {

enum class MessageKind {
  Info,     // plain box: title "Karbex 2004", OK, no icon
  Error,    // error box: error icon, the text with the full stop rule applied
  Warning,  // the word-processor warning: caption "Warning", warning icon
};

class Messenger {
 public:
  virtual ~Messenger() = default;
  // Modal: returns when the user has closed the box.
  virtual void Show(MessageKind kind, const std::string& text) = 0;
};

// Runs an operation at the boundary to the user: an error is shown in the error box and the
// program goes on. Returns false when an error was shown.
template <typename F>
bool RunGuarded(Messenger& messenger, F&& operation) {
  try {
    operation();
    return true;
  } catch (const Error& e) {
    messenger.Show(MessageKind::Error, WithFullStop(e.Message()));
    return false;
  } catch (const std::exception& e) {
    // Not one of ours (a fault of the program): its own text is the best there is.
    messenger.Show(MessageKind::Error, WithFullStop(e.what()));
    return false;
  }
}

}  // namespace karbex
