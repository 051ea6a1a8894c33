// The enterprise's totals in the window: summed from the parts' summary tables once every part
// is filled, and left alone while a part is missing or the document cannot be read.
#include "export/enterprise_totals.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export/application_number.h"
#include "export/cover.h"
#include "tests/support/scripted_word_processor.h"

namespace karbex {
namespace {

using Rows = WordSession::CellRows;
using test::Fills;

// A summary table as a part shows it: every g/s `grams`, every t/year `tonnes`.
Rows Summary(const std::string& grams, const std::string& tonnes) {
  Rows rows;
  for (const SummaryRow& row : kSummary)
    rows.push_back({std::string(row.code), std::string(row.name), grams, tonnes});
  return rows;
}

// The totals' own table, still to fill.
Rows TotalsTable() {
  Rows rows = Summary("", "");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    rows[r][2] = TotalsPlaceholders()[2 * r];
    rows[r][3] = TotalsPlaceholders()[2 * r + 1];
  }
  return rows;
}

TEST(TotalsFromDocument, SumsThePartsOnceEveryPartIsFilled) {
  test::ScriptedWordProcessor word;
  word.LackText("ist");
  Rows odd = Summary("0,001", "8,4E-9");
  odd[11][2] = "0";  // a row the depot does not emit
  word.SetTables(std::vector<Rows>{Summary("0,125", "1,5"), TotalsTable(), odd});
  SendTotalsFromDocument(*word.AttachRunning(), ',');
  const auto fills = Fills(word.Commands());
  ASSERT_EQ(fills.size(), TotalsPlaceholders().size());
  EXPECT_EQ(fills[0], std::make_pair(std::string("kvitogag"), std::string("0,126")));
  EXPECT_EQ(fills[1], std::make_pair(std::string("kvitogat"), std::string("1,500")));
  EXPECT_EQ(fills[22], std::make_pair(std::string("kvitogmg"), std::string("0,125")));
  EXPECT_EQ(word.WalksBegun(), 1);
}

TEST(TotalsFromDocument, NothingUntilItCanBeRight) {
  struct Case {
    const char* name;
    std::vector<std::string> lacking;
    std::optional<std::vector<Rows>> tables;
  };
  const std::vector<Rows> filled{Summary("1", "2"), TotalsTable()};
  Rows shuffled = Summary("1", "2");
  std::swap(shuffled[0], shuffled[1]);
  const Case cases[] = {
      {"a part still to fill", {}, filled},
      {"no totals in the form", {"ist", "kvitogag"}, filled},
      {"a session that cannot read tables", {"ist"}, std::nullopt},
      {"no summary table", {"ist"}, std::vector<Rows>{TotalsTable(), Rows{{"a", "b"}}}},
      {"rows in another order", {"ist"}, std::vector<Rows>{shuffled}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedWordProcessor word;
    for (const std::string& text : c.lacking) word.LackText(text);
    word.SetTables(c.tables);
    ASSERT_NO_THROW(SendTotalsFromDocument(*word.AttachRunning(), ','));
    EXPECT_TRUE(word.Commands().empty());
  }
}

TEST(TotalsFromDocument, AValueThatIsNoNumberIsRefusedAndNothingIsFilled) {
  test::ScriptedWordProcessor word;
  word.LackText("ist");
  Rows typed = Summary("0,1", "0,2");
  typed[3][3] = "много";
  word.SetTables(std::vector<Rows>{Summary("0,1", "0,2"), typed});
  try {
    SendTotalsFromDocument(*word.AttachRunning(), ',');
    FAIL() << "no error";
  } catch (const WordError& e) {
    EXPECT_STREQ(e.what(),
                 "Итоги по предприятию не заполнены: в таблице выбросов гаража № 2 вместо числа "
                 "стоит «много».");
  }
  EXPECT_TRUE(word.Commands().empty());
}

TEST(TotalsFromDocument, TheLastDepotsExportAndTheApplicationNumberFillThem) {
  Worksheet sheet;
  for (const bool number : {false, true}) {
    SCOPED_TRACE(number ? "application number" : "results");
    test::ScriptedWordProcessor word;
    // The results walk takes the last "ist" of the document.
    if (number) word.LackText("ist");
    word.OnCommand([&](const WordCommand& c) {
      if (c.name == "Insert") word.LackText("ist");
    });
    word.SetTables(std::vector<Rows>{Summary("1", "2"), TotalsTable()});
    if (number)
      ExportApplicationNumber(word, sheet);
    else
      ExportResultsAndCover(word, sheet);
    const auto fills = Fills(word.Commands());
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back(), std::make_pair(std::string("kvitogmt"), std::string("2,000")));
  }
}

}  // namespace
}  // namespace karbex
