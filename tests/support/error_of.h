// The message of an operation that must fail with an error of kind E.
#pragma once

#include <string>

#include "base/errors.h"

namespace karbex::test {

// Runs an operation that must fail and gives its message ("" when it did not fail; an error of
// another kind passes through and fails the test).
template <typename E = CalcError, typename F>
std::string ErrorOf(F&& operation) {
  try {
    operation();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

}  // namespace karbex::test
