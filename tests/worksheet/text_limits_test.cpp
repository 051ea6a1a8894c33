// What an outside text may hold: counted in characters, control characters and non-characters
// named with their place.
#include "worksheet/text_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace karbex {
namespace {

TEST(TextLimits, TakesWhatEveryOutputCarriesAndNamesTheRest) {
  struct Case {
    std::string text;
    TextLimit limit;
    const char* problem;  // empty: taken
  };
  const Case cases[] = {
      {std::string(32, 'x'), kSourceNumberLimit, ""},
      {std::string(33, 'x'), kSourceNumberLimit, "длиннее 32 знаков (33)"},
      // Characters, not bytes: 32 Cyrillic letters are 64 bytes, an emoji is one.
      {[] {
         std::string s;
         for (int i = 0; i < 32; ++i) s += "Ж";
         return s;
       }(),
       kSourceNumberLimit, ""},
      {"\xF0\x9F\x9A\x97", TextLimit{1, false}, ""},
      {"а\tб\nв", kFreeTextLimit, ""},
      {"а\tб", kCellTextLimit, "содержит управляющий знак U+0009 (знак 2)"},
      {"а\rб", kFreeTextLimit, "содержит управляющий знак U+000D (знак 2)"},
      {std::string("x\0", 2), kFreeTextLimit, "содержит управляющий знак U+0000 (знак 2)"},
      {"a\x7F", kFreeTextLimit, "содержит управляющий знак U+007F (знак 2)"},
      {"\xC2\x9B"
       "2J",
       kFreeTextLimit, "содержит управляющий знак U+009B (знак 1)"},
      {"\xC2\xA0", kSourceNumberLimit, ""},  // a no-break space is a character
      {"\xEF\xBF\xBE", kFreeTextLimit, "содержит U+FFFE, это не символ Юникода (знак 1)"},
      {"ab\xEF\xBF\xBF", kFreeTextLimit, "содержит U+FFFF, это не символ Юникода (знак 3)"},
      {"\xEF\xB7\x90", kFreeTextLimit, "содержит U+FDD0, это не символ Юникода (знак 1)"},
      {"\xF0\x9F\xBF\xBE", kFreeTextLimit, "содержит U+1FFFE, это не символ Юникода (знак 1)"},
      {"\xED\xA0\x80", kFreeTextLimit, "содержит байты не в кодировке UTF-8 (знак 1)"},  // U+D800
      {"ok\xC0\xAF", kFreeTextLimit, "содержит байты не в кодировке UTF-8 (знак 3)"},    // overlong
      {"\xE2\x82", kFreeTextLimit, "содержит байты не в кодировке UTF-8 (знак 1)"},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto problem = TextProblem(c.text, c.limit);
    EXPECT_EQ(problem.value_or(""), c.problem);
  }
  EXPECT_EQ(LimitOf(field::SourceNumber).characters, 32u);
  EXPECT_EQ(LimitOf(Detail::DepotAddress).characters, kSpreadsheetCellCharacters);
}

}  // namespace
}  // namespace karbex
