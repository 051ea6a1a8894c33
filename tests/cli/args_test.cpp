// The arguments of every command: both spellings of an option, the end of the options, and
// the faults a user makes, each said before anything runs.
#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "tests/support/error_of.h"

namespace karbex::cli {
namespace {

const CommandDefinition<ExportOptions> kExport = ExportCommand(nullptr);

TEST(CommandArgs, OptionsTakeTheirValueEitherWayAndDashDashEndsThem) {
  const ExportOptions a = kExport.Parse({"--out=report.odt", "--decimal-separator", ",", "a.karbex",
                                         "--template", "t.dot", "--", "--out=x.odt", "-h"});
  EXPECT_EQ(a.depots.decimalSeparator, ',');
  EXPECT_EQ(a.out, "report.odt");
  EXPECT_EQ(a.templatePath, "t.dot");
  EXPECT_EQ(a.depots.paths, (std::vector<std::string>{"a.karbex", "--out=x.odt", "-h"}));

  // A value may itself hold "=" or be empty; "-" alone is a file.
  const ExportOptions b = kExport.Parse({"--decimal-separator==", "--out=a=b.odt", "-"});
  EXPECT_EQ(b.depots.decimalSeparator, '=');
  EXPECT_EQ(b.out, "a=b.odt");
  EXPECT_EQ(b.templatePath, std::nullopt);
  EXPECT_EQ(b.depots.paths, std::vector<std::string>{"-"});

  EXPECT_TRUE(CalcCommand().Parse({"d.karbex", "--json"}).json);
  EXPECT_FALSE(CalcCommand().Parse({"d.karbex"}).json);

  // The payment's values are typed once, when parsed.
  const FeeOptions fee = FeeCommand().Parse(
      {"--year", "2026", "--category=excess", "--protected-area", "a", "b", "--rates", "r.json"});
  EXPECT_EQ(fee.payment.year, 2026);
  EXPECT_EQ(fee.payment.category, EmissionCategory::Excess);
  EXPECT_TRUE(fee.payment.protectedArea);
  EXPECT_EQ(fee.payment.rates, "r.json");
  EXPECT_EQ(fee.depots.paths, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(InventoryCommand().Parse({"a"}).payment.Asked());
}

TEST(CommandArgs, FaultsAreNamed) {
  struct Case {
    const char* command;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"calc", {"--jsn", "d"}, "неизвестный параметр «--jsn»"},
      {"calc", {"--json=yes", "d"}, "«--json» указывается без значения"},
      {"calc", {"--out=x", "d"}, "неизвестный параметр «--out»"},
      {"export", {"d", "--out"}, "после «--out» не указано значение"},
      {"export", {"--out=a.odt", "d", "--out", "b.odt"}, "«--out» указан дважды"},
      {"calc", {"--decimal-separator=5", "d"}, "а не «5»"},
      {"calc", {"a", "b"}, "можно указать только один файл депо, а дан ещё и «b»"},
      {"calc", {"--", "a", "b"}, "а дан ещё и «b»"},
      {"inventory", {"--json"}, "неизвестный параметр «--json»"},
      {"inventory", {"--"}, "не указан файл депо"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const std::string error = test::ErrorOf<InputError>([&] {
      FindCommand(c.command)->run(c.args, Call{c.args, ""});
    });
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("Справка: karbex-cli --help"), std::string::npos) << error;
  }
}

TEST(CommandArgs, HelpIsAskedOnlyBeforeDashDash) {
  EXPECT_TRUE(WantsHelp({"a", "-h"}));
  EXPECT_TRUE(WantsHelp({"--help", "--"}));
  EXPECT_FALSE(WantsHelp({"--", "--help"}));
  EXPECT_FALSE(WantsHelp({"--helpful"}));
}

// The help of a command names each option it parses, so that none is left unexplained.
TEST(CommandHelp, ListsEveryOptionOfItsCommand) {
  for (const CommandEntry& c : Commands()) {
    SCOPED_TRACE(std::string(c.name));
    const std::string help = CommandHelp(c);
    EXPECT_EQ(help.rfind("Использование: karbex-cli " + std::string(c.name) + " ", 0), 0u) << help;
    std::vector<std::string_view> names{kDecimalSeparatorOption.name, "--help", "--"};
    for (const OptionEntry& o : c.options) names.push_back(o.name);
    for (std::string_view name : names) {
      EXPECT_NE(help.find("\n  " + std::string(name) + " "), std::string::npos) << name << help;
    }
    EXPECT_NE(Usage().find("karbex-cli " + std::string(c.name) + " "), std::string::npos);
  }
}

// Every line of the help fits a terminal of 80 columns (characters: the texts are Cyrillic), the
// wrapped synopses included, which still name every option.
TEST(CommandHelp, FitsEightyColumns) {
  std::vector<std::string> helps{Usage()};
  for (const CommandEntry& c : Commands()) helps.push_back(CommandHelp(c));
  for (const std::string& help : helps) {
    std::size_t start = 0;
    while (start < help.size()) {
      const std::size_t end = std::min(help.find('\n', start), help.size());
      const std::string_view line(help.data() + start, end - start);
      const auto columns = std::count_if(line.begin(), line.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
      });
      EXPECT_LE(columns, 80) << line;
      start = end + 1;
    }
  }
  for (const CommandEntry& c : Commands())
    for (const OptionEntry& o : c.options)
      EXPECT_NE(CommandHelp(c).substr(0, CommandHelp(c).find("\n\n")).find(o.name),
                std::string::npos)
          << c.name << ": " << o.name;
}

// What goes to a terminal: its commands shown, the rest as it was.
TEST(TerminalSafe, EscapesWhatCouldDriveATerminal) {
  const std::pair<std::string, std::string> cases[] = {
      {"Итого\t6001\n", "Итого\t6001\n"},
      {"\x1b]52;c;SGk=\x07\x1b[2J", "\\u001B]52;c;SGk=\\u0007\\u001B[2J"},
      {"a\rb\x7f", "a\\u000Db\\u007F"},
      {"\xc2\x9b"
       "2J \xc2\xa0",
       "\\u009B2J \xc2\xa0"},  // C1's CSI; a no-break space stays
      {"\xff\xe2\x82", "\\xFF\\xE2\\x82"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalSafe(text), shown) << shown;
}

}  // namespace
}  // namespace karbex::cli
