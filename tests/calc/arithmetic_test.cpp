#include "calc/arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "calc_fixture.h"

namespace karbex::test {
namespace {

enum class Op { Add, Multiply, Divide };

struct ArithmeticRow {
  const char* name;
  Op op;
  Real a;
  Real b;
  Real result;        // when no error
  const char* error;  // "" when none
};

Real Apply(Op op, Real a, Real b) {
  switch (op) {
    case Op::Add:
      return Add(a, b);
    case Op::Multiply:
      return Multiply(a, b);
    case Op::Divide:
      return Divide(a, b);
  }
  return 0;
}

const ArithmeticRow kRows[] = {
    // In the 64-bit significand 0.1 + 0.2 and 3 x 0.1 round to 0.3 itself; in a double they miss.
    {"AddExtended", Op::Add, 0.1L, 0.2L, 0.3L, ""},
    {"AddToNegative", Op::Add, 1, -3, -2, ""},
    {"MultiplyKeepsSixtyFourBits", Op::Multiply, 3, 0.1L, 0.3L, ""},
    {"DivideThirds", Op::Divide, 1, 3, 0.33333333333333333334L, ""},  // 20 digits: the 64-bit one
    {"DivideExact", Op::Divide, -7.5L, 2.5L, -3, ""},
    {"DivideByZero", Op::Divide, 5, 0, 0, "Floating point division by zero"},
    {"DivideNegativeByZero", Op::Divide, -5, 0, 0, "Floating point division by zero"},
    {"ZeroByZero", Op::Divide, 0, 0, 0, "Invalid floating point operation"},
    {"MultiplyOverflow", Op::Multiply, LDBL_MAX, 2, 0, "Floating point overflow"},
    {"AddOverflow", Op::Add, LDBL_MAX, LDBL_MAX, 0, "Floating point overflow"},
    {"AddNegativeOverflow", Op::Add, -LDBL_MAX, -LDBL_MAX, 0, "Floating point overflow"},
    {"DivideOverflow", Op::Divide, LDBL_MAX, 0.5L, 0, "Floating point overflow"},
    {"MultiplyUnderflowIsZero", Op::Multiply, LDBL_MIN, 0.5L, 0, ""},
    {"DivideUnderflowIsZero", Op::Divide, -LDBL_MIN, 3, 0, ""},
    {"AddUnderflowIsZero", Op::Add, LDBL_MIN * 1.5L, -LDBL_MIN, 0, ""},
    {"SmallestNormalStays", Op::Multiply, LDBL_MIN, 1, LDBL_MIN, ""},
};

class ArithmeticTest : public ::testing::TestWithParam<ArithmeticRow> {};

TEST_P(ArithmeticTest, ResultOrFault) {
  const ArithmeticRow& row = GetParam();
  Real result = -1;
  const std::string error = ErrorOf([&] { result = Apply(row.op, row.a, row.b); });
  EXPECT_EQ(error, row.error);
  if (std::string(row.error).empty()) {
    EXPECT_EQ(result, row.result);
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, ArithmeticTest, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace karbex::test
