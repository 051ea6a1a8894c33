#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "export/application_number.h"
#include "export/cover.h"
#include "export/export_results.h"
#include "export/results_placeholders.h"
#include "tests/support/error_of.h"
#include "tests/support/scripted_word_processor.h"

namespace karbex {
namespace {

const WordCommand kAppShow{"AppShow", std::nullopt};
const WordCommand kStart{"StartOfDocument", std::nullopt};

// The (placeholder, text) pairs of a walk, after checking its frame of commands.
std::vector<std::pair<std::string, std::string>> Fills(const std::vector<WordCommand>& commands) {
  std::vector<std::pair<std::string, std::string>> fills;
  if (commands.size() < 3 || commands[0] != kAppShow || commands[1] != kStart ||
      commands.back() != kStart) {
    ADD_FAILURE() << "walk not framed by AppShow, StartOfDocument ... StartOfDocument";
    return fills;
  }
  for (std::size_t i = 2; i + 1 < commands.size(); i += 2) {
    EXPECT_EQ(commands[i].name, "EditFind") << i;
    EXPECT_EQ(commands[i + 1].name, "Insert") << i + 1;
    fills.emplace_back(commands[i].argument.value_or("?"), commands[i + 1].argument.value_or("?"));
  }
  return fills;
}

std::string TextAt(const std::vector<std::pair<std::string, std::string>>& fills,
                   std::string_view placeholder) {
  for (const auto& [p, t] : fills)
    if (p == placeholder) return t;
  ADD_FAILURE() << "no search for " << placeholder;
  return {};
}

TEST(ExportResults, CompleteWalkOfDefaultsIs1213Commands) {
  Worksheet worksheet;
  test::ScriptedWordProcessor word;
  ExportResults(word, worksheet);

  const auto& commands = word.Commands();
  ASSERT_EQ(commands.size(), 1213u);
  const auto fills = Fills(commands);
  ASSERT_EQ(fills.size(), 605u);
  EXPECT_EQ(fills.front().first, "ist");
  EXPECT_EQ(fills.back().first, "h0007");
  EXPECT_EQ(TextAt(fills, "ist"), "0001");
  EXPECT_EQ(TextAt(fills, "st0"), "0001");
  EXPECT_EQ(TextAt(fills, "d5"), "20");
  EXPECT_EQ(TextAt(fills, "e1"), "кг");
  EXPECT_EQ(TextAt(fills, "p3"), "Городские перевозки");
  // Walk bracketed once, connection released.
  EXPECT_EQ(word.WalksBegun(), 1);
  EXPECT_EQ(word.WalksEnded(), 1);
  EXPECT_FALSE(word.WalkBracketsBroken());
  EXPECT_EQ(word.OpenSessions(), 0);
}

// Every field sends its own display text, untouched.
TEST(ExportResults, EachPlaceholderGetsTheTextOfItsSource) {
  Worksheet worksheet;
  for (FieldId id = 0; id < field::kCount; ++id)
    if (id != field::TransportKindChoice) worksheet.SetText(id, FieldName(id) + " 1,50E-3");
  worksheet.SetTransport(TransportKind::Rural);
  test::ScriptedWordProcessor word;
  ExportResults(word, worksheet);

  const auto fills = Fills(word.Commands());
  const auto entries = ResultsPlaceholders();
  ASSERT_EQ(fills.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(std::string(entries[i].placeholder));
    EXPECT_EQ(fills[i].first, entries[i].placeholder);
    if (entries[i].kind == SourceKind::TransportCaption)
      EXPECT_EQ(fills[i].second, "Сельские перевозки");
    else
      EXPECT_EQ(fills[i].second, FieldName(entries[i].field) + " 1,50E-3");
  }
}

TEST(ExportResults, EmptyAndBlankTextsBothSendOneBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"", " "}, {" ", " "}, {"  ", "  "}, {"12", "12"}};
  for (const auto& [text, sent] : cases) {
    SCOPED_TRACE("text '" + text + "'");
    Worksheet worksheet;
    worksheet.SetText(field::SourceNumber, text);
    worksheet.SetText(field::VehicleCount(VehicleGroup::Bus, CountFuel::Petrol), text);
    test::ScriptedWordProcessor word;
    ExportResults(word, worksheet);
    const auto fills = Fills(word.Commands());
    for (auto placeholder : {"ist", "st0", "is1", "a5"})
      EXPECT_EQ(TextAt(fills, placeholder), sent);
  }
}

// The document edits the Worksheet when "a1" is searched: shows when each text is read.
TEST(ExportResults, ReadsEachSourceAtItsOwnStep) {
  Worksheet worksheet;
  test::ScriptedWordProcessor word;
  word.OnCommand([&](const WordCommand& command) {
    if (command == WordCommand{"EditFind", "a1"}) worksheet.SetText(field::SourceNumber, "late");
  });
  ExportResults(word, worksheet);
  const auto fills = Fills(word.Commands());
  EXPECT_EQ(TextAt(fills, "st0"), "0001");
  EXPECT_EQ(TextAt(fills, "ist0"), "late");
  EXPECT_EQ(TextAt(fills, "is1"), "late");
}

TEST(ExportResults, ReportsProgressAfterEveryStep) {
  Worksheet worksheet;
  test::ScriptedWordProcessor word;
  std::vector<std::pair<std::size_t, std::size_t>> reports;
  std::vector<int> ended;
  ExportResults(word, worksheet, [&](std::size_t done, std::size_t total) {
    reports.emplace_back(done, total);
    ended.push_back(word.WalksEnded());
  });
  ASSERT_EQ(reports.size(), 606u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].first, i);
    EXPECT_EQ(reports[i].second, 605u);
    // A word processor stuck after the last insert never shows the walk done.
    EXPECT_EQ(ended[i], i + 1 == reports.size() ? 1 : 0) << i;
  }
}

// The results, the cover (16 places) and the totals (one step) count as one walk: full once
// all are in.
TEST(ExportResultsAndCover, ReportsOneCountOverBothWalks) {
  Worksheet worksheet;
  test::ScriptedWordProcessor word;
  std::vector<std::pair<std::size_t, std::size_t>> reports;
  ExportResultsAndCover(word, worksheet, [&](std::size_t done, std::size_t total) {
    reports.emplace_back(done, total);
    if (done == total) {
      EXPECT_EQ(word.WalksEnded(), 2);
    }
  });
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), (std::pair<std::size_t, std::size_t>{622, 622}));
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].first, reports[i - 1].first);
    EXPECT_EQ(reports[i].second, 622u);
  }
}

TEST(ExportApplicationNumber, SearchesPrAsOftenAsTheTemplateChoiceSays) {
  const std::pair<std::string, std::size_t> cases[] = {{"1", 32}, {"2", 34}, {"3", 43}, {"4", 46},
                                                       {"5", 50}, {"", 32},  {"7", 32}};
  for (const auto& [choice, searches] : cases) {
    SCOPED_TRACE("choice '" + choice + "'");
    Worksheet worksheet;
    worksheet.SetText(field::TemplateChoice, choice);
    worksheet.SetText(field::ApplicationNumber, "12");
    test::ScriptedWordProcessor word;
    ExportApplicationNumber(word, worksheet);
    EXPECT_EQ(word.Commands().size(), 2 * searches + 3);
    const auto fills = Fills(word.Commands());
    ASSERT_EQ(fills.size(), searches);
    for (const auto& [placeholder, text] : fills) {
      EXPECT_EQ(placeholder, "pr");
      EXPECT_EQ(text, "12");
    }
    EXPECT_EQ(word.WalksBegun(), 1);
    EXPECT_EQ(word.WalksEnded(), 1);
  }
}

TEST(ExportApplicationNumber, EmptyNumberSendsOneBlank) {
  Worksheet worksheet;
  worksheet.SetText(field::ApplicationNumber, "");
  test::ScriptedWordProcessor word;
  ExportApplicationNumber(word, worksheet);
  for (const auto& fill : Fills(word.Commands())) EXPECT_EQ(fill.second, " ");
}

using Export = void (*)(WordProcessor&, const Worksheet&, const WalkProgress&);
struct ExportCase {
  const char* name;
  Export run;
};
const ExportCase kExports[] = {{"application number", &ExportApplicationNumber},
                               {"results", &ExportResults}};

TEST(Exports, WithoutRunningWordProcessorSendNothing) {
  for (const auto& e : kExports) {
    SCOPED_TRACE(e.name);
    Worksheet worksheet;
    test::ScriptedWordProcessor word(/*running=*/false);
    EXPECT_THROW(e.run(word, worksheet, {}), WordError);
    EXPECT_TRUE(word.Commands().empty());
    EXPECT_EQ(word.Starts(), 0);  // an export never starts a word processor
    EXPECT_EQ(word.WalksBegun(), 0);
  }
}

TEST(Exports, RejectedCommandEndsTheWalkThereAndClosesItsBracket) {
  for (const auto& e : kExports) {
    for (std::size_t failAt : {0u, 1u, 7u, 8u}) {
      SCOPED_TRACE(std::string(e.name) + " failing at command " + std::to_string(failAt));
      Worksheet worksheet;
      test::ScriptedWordProcessor word;
      word.FailCommandAt(failAt, "document closed");
      EXPECT_NE(
          test::ErrorOf<WordError>([&] { e.run(word, worksheet, {}); }).find("document closed"),
          std::string::npos);
      EXPECT_EQ(word.Commands().size(), failAt);  // nothing after the rejected one
      EXPECT_EQ(word.WalksBegun(), 1);
      EXPECT_EQ(word.WalksEnded(), 1);
      EXPECT_FALSE(word.WalkBracketsBroken());
      EXPECT_EQ(word.OpenSessions(), 0);
    }
  }
}

// A walk over the copy sees every text of the moment it was made, and nothing after.
TEST(CopyOfTexts, HoldsEveryTextAndStaysApartFromTheOriginal) {
  Worksheet worksheet('.');
  for (FieldId id = 0; id < field::kCount; ++id) worksheet.SetText(id, FieldName(id) + " 1.5");
  const auto copy = CopyOfTexts(worksheet);
  worksheet.SetText(field::SourceNumber, "later");
  EXPECT_EQ(copy->DecimalSeparator(), '.');
  EXPECT_EQ(copy->Text(field::SourceNumber), FieldName(field::SourceNumber) + " 1.5");
  for (FieldId id = 0; id < field::kCount; ++id) {
    if (id == field::SourceNumber) continue;
    EXPECT_EQ(copy->Text(id), worksheet.Text(id)) << FieldName(id);
  }
}

// A document without the walk's first placeholder would get every value piled up at its start.
TEST(Exports, RefuseADocumentWithoutTheirFirstPlaceholder) {
  const struct {
    const char* name;
    Export run;
    const char* first;
    const char* message;
  } cases[] = {
      {"application number", &ExportApplicationNumber, "pr",
       "В активном документе не найдено место для данных («pr»). Ничего не записано."},
      {"results", &ExportResults, "ist",
       "В активном документе не найдено место для данных («ist»). Ничего не записано."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet worksheet;
    test::ScriptedWordProcessor word;
    word.LackText(c.first);
    EXPECT_EQ(test::ErrorOf<WordError>([&] {
                c.run(word, worksheet,
                      [](std::size_t, std::size_t) { ADD_FAILURE() << "progress"; });
              }),
              c.message);
    EXPECT_TRUE(word.Commands().empty());
    EXPECT_EQ(word.WalksBegun(), 1);
    EXPECT_EQ(word.WalksEnded(), 1);
    EXPECT_EQ(word.OpenSessions(), 0);
    EXPECT_EQ(word.Searches(), std::vector<std::string>{c.first});
  }
}

// Only the first placeholder decides: one missing later on is searched in vain, as ever.
TEST(Exports, WalkADocumentThatLacksOnlyLaterPlaceholders) {
  Worksheet worksheet;
  test::ScriptedWordProcessor word;
  word.LackText("a5");
  ExportResults(word, worksheet);
  EXPECT_EQ(word.Commands().size(), 1213u);
  EXPECT_EQ(TextAt(Fills(word.Commands()), "a5"), " ");
  EXPECT_EQ(word.Searches(), std::vector<std::string>{"ist"});
}

}  // namespace
}  // namespace karbex
