// The errors that stop an operation and reach the user in the error box. What went wrong is
// told by the kind: a calculation and the word processor fail for different reasons, so
// neither is the other, and the error boundary shows any Error the same way.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace karbex {

// An error that stops the running operation; its text is the message of the error box.
class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// A number text that cannot be read, or a fault of the arithmetic.
class CalcError : public Error {
 public:
  using Error::Error;
};

// A failure of the word processor.
class WordError : public Error {
 public:
  using Error::Error;
};

// The error box ends the message with a full stop unless it already ends with one, "!", "?",
// "…" or a blank.
std::string WithFullStop(std::string_view message);

}  // namespace karbex
