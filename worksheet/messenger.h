// Message boxes reach the user through this interface: the window, the command line and the
// tests each implement it.
#pragma once

#include <exception>
#include <string>
#include <string_view>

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

// An error that stops the running operation; its text is the message of the error box.
class CalcError : public std::exception {
 public:
  explicit CalcError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// The error box adds a full stop when the last character sorts after ".".
std::string WithFullStop(std::string_view message);

// Runs an operation at the boundary to the user: an error is shown in the error box and the
// program goes on. Returns false when an error was shown.
template <typename F>
bool RunGuarded(Messenger& messenger, F&& operation) {
  try {
    operation();
    return true;
  } catch (const std::exception& e) {
    messenger.Show(MessageKind::Error, WithFullStop(e.what()));
    return false;
  }
}

}  // namespace karbex
