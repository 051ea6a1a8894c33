#include "worksheet/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "base/messenger.h"
#include "tests/support/error_of.h"

namespace karbex {
namespace {

struct FormRow {
  const char* name;
  Real x;
  const char* result;
  const char* fuel;
  const char* hours;
  const char* general;
};

// The displayed forms of one value under each rule, comma separator.
const FormRow kForms[] = {
    {"Zero", 0.0L, "0", "0", "0,0", "0"},
    {"FiveE5", 0.00005L, "5,0E-5", "5,0E-5", "0,0", "5E-5"},
    {"FourPointTwoE4", 0.00042L, "4,2E-4", "0,0004", "0,0", "0,00042"},
    {"JustBelowThousandth", 0.0009996L, "1,0E-3", "0,0010", "0,0", "0,0009996"},
    {"Thousandth", 0.001L, "0,001", "0,0010", "0,0", "0,001"},
    {"PointEight", 0.8L, "0,800", "0,8000", "0,8", "0,8"},
    {"OnePointSeven", 1.7L, "1,700", "1,7000", "1,7", "1,7"},
    {"TwelvePoint", 12.3456L, "12,346", "12,3456", "12,3", "12,3456"},
    {"TwoTwoFive", 225.7L, "225,700", "225,7000", "225,7", "225,7"},
    {"SixDigits", 123456.789L, "123456,790", "123456,7900", "123456,8", "123456,789"},
    {"NineDigits", 123456789.123L, "1,2345679E8", "1,2345679E8", "1,2345679E8", "123456789,123"},
    {"NegativeHalf", -0.5L, "-5,0E-1", "-5,0E-1", "-0,5", "-0,5"},
    {"FuelCutsToOneTenThousandth", 0.00012345L, "1,2E-4", "0,0001", "0,0", "0,00012345"},
    {"TenThousandth", 0.0001L, "1,0E-4", "0,0001", "0,0", "0,0001"},
    {"CarryIntoNewDigit", 9.9996L, "10,000", "9,9996", "10,0", "9,9996"},
    {"HoursRoundsHalfUp", 0.05L, "0,050", "0,0500", "0,1", "0,05"},
    {"CarryPastPrecision", 99999999.9996L, "1E8", "1E8", "1E8", "99999999,9996"},
    {"NegativeLarge", -1234.5L, "-1,2E+3", "-1,2E+3", "-1234,5", "-1234,5"},
    {"TinyGeneral", 1.5e-20L, "1,5E-20", "1,5E-20", "0,0", "1,5E-20"},
    {"HugeGeneral", 1.5e300L, "1,5E300", "1,5E300", "1,5E300", "1,5E300"},
};

class TextForms : public ::testing::TestWithParam<FormRow> {};

TEST_P(TextForms, EachRuleWritesItsForm) {
  const FormRow& r = GetParam();
  EXPECT_EQ(ResultText(r.x, ','), r.result);
  EXPECT_EQ(NumberText(r.x, TextRule::FuelResult, ','), r.fuel);
  EXPECT_EQ(NumberText(r.x, TextRule::Hours, ','), r.hours);
  EXPECT_EQ(GeneralText(r.x, ','), r.general);
}

INSTANTIATE_TEST_SUITE_P(Values, TextForms, ::testing::ValuesIn(kForms),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TextForms, SeparatorIsTheOneGiven) {
  EXPECT_EQ(ResultText(12.3456L, '.'), "12.346");
  EXPECT_EQ(ResultText(0.00042L, '.'), "4.2E-4");
  EXPECT_EQ(GeneralText(0.8L, '.'), "0.8");
  EXPECT_EQ(NumberText(833.333L, TextRule::Hours, '.'), "833.3");
}

TEST(TextForms, ExponentDigitsAndPrecisionBounds) {
  using enum NumberForm;
  const struct {
    Real x;
    NumberFormat format;
    const char* text;
  } rows[] = {
      {0.00042L, {Exponent, 1, 3, ','}, "4,2E-004"},
      {0.00042L, {Exponent, 1, 4, ','}, "4,2E-4"},  // four or more counts as none
      {0.0L, {Exponent, 3, 1, ','}, "0,00E+0"},
      {1.0L / 3.0L, {General, 40, 0, ','}, "0,333333333333333333"},  // at most 18 digits
      {1.0L / 3.0L, {General, 1, 0, '.'}, "0.33"},                   // at least 2
      {0.0004L, {Fixed, 8, 3, ','}, "0,000"},                        // cut to nothing below 5
      {-0.0004L, {Fixed, 8, 3, ','}, "0,000"},                       // and the sign goes with it
      {0.0005L, {Fixed, 8, 3, ','}, "0,001"},
      {123.456L, {Fixed, 2, 3, ','}, "1,2E2"},        // more integer digits than precision
      {1.23456789L, {Fixed, 3, 6, ','}, "1,230000"},  // decimals past precision show 0
      {2.5L, {Fixed, 8, 0, ','}, "3"},                // no decimals: no separator, half up
      {0.00005L, {General, 15, 0, ','}, "5E-5"},      // below 10^-4 in the E form
      {0.0001L, {General, 15, 0, ','}, "0,0001"},
      {123.0L, {General, 3, 0, ','}, "123"},
      {1234.0L, {General, 3, 0, ','}, "1,23E3"},  // at 10^precision in the E form
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FormatNumber(row.x, row.format), row.text) << row.text;
  }
}

TEST(TextForms, CountText) {
  EXPECT_EQ(CountText(0), "0");
  EXPECT_EQ(CountText(-17), "-17");
  EXPECT_EQ(CountText(2147483647), "2147483647");
}

struct ParseRow {
  const char* name;
  const char* text;
  bool accepted;
  Real value;
};

const ParseRow kNumbers[] = {
    {"Comma", "2,5", true, 2.5L},
    {"PointRejected", "2.5", false, 0},
    {"ExponentUpper", "1,5E-3", true, 0.0015L},
    {"ExponentLower", "1,5e-3", true, 0.0015L},
    {"ExponentPlus", "2E+2", true, 200},
    {"SeparatorAlone", ",", true, 0},
    {"LeadingSeparator", ",5", true, 0.5L},
    {"TrailingSeparator", "5,", true, 5},
    {"BlanksAround", "  -3,5  ", true, -3.5L},
    {"PlusSign", "+7", true, 7},
    {"Empty", "", false, 0},
    {"OneBlank", " ", false, 0},
    {"SignAlone", "-", false, 0},
    {"ExponentWithoutMantissa", "E5", false, 0},
    {"ExponentWithoutDigits", "1E", false, 0},
    {"TabIsNoBlank", "\t1", false, 0},
    {"BlankInside", "1 2", false, 0},
    {"TwoSigns", "+-1", false, 0},
    {"TwoSeparators", "1,2,3", false, 0},
    {"ThousandsSeparator", "1 000", false, 0},
    {"Letters", "abc", false, 0},
    {"DisplayedExponent", "4,2E-4", true, 0.00042L},
    {"DisplayedFixed", "123456,790", true, 123456.79L},
    {"DisplayedLarge", "1,2345679E8", true, 123456790},
    {"ExponentReaches500", "1E0500", true, 1e500L},
    {"ExponentPast500", "1E5000", false, 0},
    {"ZeroWithLargeExponent", "0E500", true, 0},
    {"BeyondRange", "1E4999", false, 0},
    {"BelowRangeIsZero", "1E-4999", true, 0},
    {"NearMax", "1,18E4932", true, 1.18e4932L},
    {"ManyLeadingZeros", "0000000000000000000000000001,5", true, 1.5L},
    {"NotUtf8", "1\xff", false, 0},
};

class ParseNumberTable : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseNumberTable, AcceptsOrRejectsWithTheMessage) {
  const ParseRow& r = GetParam();
  if (r.accepted) {
    EXPECT_EQ(ParseNumber(r.text, ','), r.value);
  } else {
    EXPECT_EQ(test::ErrorOf([&] { ParseNumber(r.text, ','); }),
              "'" + std::string(r.text) + "' is not a valid floating point value");
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseNumberTable, ::testing::ValuesIn(kNumbers),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ParseNumber, OrZeroOnlyForTheEmptyText) {
  EXPECT_EQ(ParseNumberOrZero("", ','), 0);
  EXPECT_THROW(ParseNumberOrZero(" ", ','), CalcError);
  EXPECT_EQ(ParseNumberOrZero("20", ','), 20);
}

TEST(ParseNumber, PointSeparatorLocale) {
  EXPECT_EQ(ParseNumber("2.5", '.'), 2.5L);
  EXPECT_THROW(ParseNumber("2,5", '.'), CalcError);
}

TEST(ParseNumber, VeryLongTexts) {
  const std::string digits(100000, '7');
  EXPECT_THROW(ParseNumber(digits, ','), CalcError);  // 10^100000 is out of range
  const std::string fraction = "0," + digits;
  EXPECT_NEAR(static_cast<double>(ParseNumber(fraction, ',')), 7.0 / 9.0, 1e-15);
  const std::string blanks = std::string(50000, ' ') + "1" + std::string(50000, ' ');
  EXPECT_EQ(ParseNumber(blanks, ','), 1);
}

TEST(ParseNumber, ReadsBackWhatTheFormsWrite) {
  for (Real x : {0.00042L, 0.8L, 1.7L, 225.7L, 0.0003961L, 5e-5L, 91.1L}) {
    SCOPED_TRACE(static_cast<double>(x));
    EXPECT_EQ(ParseNumber(GeneralText(x, ','), ','), x);
  }
}

const ParseRow kCounts[] = {
    {"Decimal", "42", true, 42},
    {"Negative", "-5", true, -5},
    {"Plus", "+5", true, 5},
    {"LeadingBlanks", "   5", true, 5},
    {"TrailingBlank", "5 ", false, 0},
    {"DollarHex", "$10", true, 16},
    {"DollarLetter", "$A", true, 10},
    {"SignedHex", "-$10", false, 0},
    {"LowerX", "x1f", true, 31},
    {"UpperX", "X1F", true, 31},
    {"ZeroX", "0x10", true, 16},
    {"ZeroUpperX", "0X10", true, 16},
    {"HexWithoutDigits", "0x", false, 0},
    {"HexLetterInDecimal", "1A", false, 0},
    {"Max", "2147483647", true, 2147483647},
    {"Min", "-2147483648", true, -2147483648.0L},
    {"AboveMax", "2147483648", false, 0},
    {"HexAboveMax", "$80000000", false, 0},
    {"Empty", "", false, 0},
    {"Blank", " ", false, 0},
    {"SignAlone", "-", false, 0},
    {"Fraction", "1,5", false, 0},
    {"HugeDigits", "99999999999999999999999999999", false, 0},
};

class ParseCountTable : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseCountTable, AcceptsOrRejectsWithTheMessage) {
  const ParseRow& r = GetParam();
  if (r.accepted) {
    EXPECT_EQ(ParseCount(r.text), static_cast<std::int32_t>(r.value));
  } else {
    EXPECT_EQ(test::ErrorOf([&] { ParseCount(r.text); }),
              "'" + std::string(r.text) + "' is not a valid integer value");
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseCountTable, ::testing::ValuesIn(kCounts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ParseCount, OrZeroOnlyForTheEmptyText) {
  EXPECT_EQ(ParseCountOrZero(""), 0);
  EXPECT_THROW(ParseCountOrZero(" "), CalcError);
}

}  // namespace
}  // namespace karbex

namespace karbex {
namespace {

// The fast digit strings and the fast parser against the C library's exact conversions, over
// values spread across the range the program meets and beyond.
TEST(NumberTextAgainstCLibrary, EighteenDigitsAndParsingAgree) {
  std::mt19937_64 random(2004);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t m = random() | (std::uint64_t{1} << 63);
    const int e = static_cast<int>(random() % 200) - 160;
    const Real x = std::ldexp(static_cast<Real>(m), e - 63);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.17Le", x);
    const std::string ours = FormatNumber(x, {NumberForm::General, 18, 0, '.'});
    ASSERT_EQ(std::strtold(ours.c_str(), nullptr), std::strtold(expected, nullptr))
        << ours << " vs " << expected;

    std::string digits;
    const int length = 1 + static_cast<int>(random() % 19);
    for (int j = 0; j < length; ++j) digits.push_back(static_cast<char>('0' + random() % 10));
    const auto dot = static_cast<std::size_t>(random() % (digits.size() + 1));
    const std::string text = digits.substr(0, dot) + "." + digits.substr(dot) + "e" +
                             std::to_string(static_cast<int>(random() % 40) - 20);
    ASSERT_EQ(ParseNumber(text, '.'), std::strtold(text.c_str(), nullptr)) << text;
  }
}

}  // namespace
}  // namespace karbex
