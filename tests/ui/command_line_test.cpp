// `karbex [DEPOT.karbex]`: which arguments open a file, ask for help or are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/command_line.h"

namespace karbex::test {
namespace {

using Kind = ui::WindowCommand::Kind;

struct Case {
  std::vector<std::string> args;
  Kind kind;
  std::string file;   // Run
  std::string error;  // Error: a part of the message
};

TEST(WindowCommandTest, ArgumentsGiveTheirCommand) {
  const Case cases[] = {
      {{}, Kind::Run, "", ""},
      {{"a.karbex"}, Kind::Run, "a.karbex", ""},
      {{"--help"}, Kind::Help, "", ""},
      {{"-h"}, Kind::Help, "", ""},
      {{"a.karbex", "--version"}, Kind::Version, "", ""},
      // Qt's own options and their values are Qt's, not a depot file.
      {{"-platform", "offscreen", "a.karbex"}, Kind::Run, "a.karbex", ""},
      {{"-style", "Fusion", "--reverse"}, Kind::Run, "", ""},
      // After "--" a name may start with a minus, and "--help" is a file.
      {{"--", "--help"}, Kind::Run, "--help", ""},
      {{"-"}, Kind::Run, "-", ""},
      {{"--foo", "a.karbex"}, Kind::Error, "", "неизвестный параметр «--foo»"},
      {{"a.karbex", "b.karbex"}, Kind::Error, "", "«a.karbex» и «b.karbex»"},
      {{""}, Kind::Error, "", "пустое имя"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += " '" + arg + "'";
    SCOPED_TRACE("karbex" + joined);
    const ui::WindowCommand command = ui::ParseWindowCommand(c.args);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.file, c.file);
    if (c.kind == Kind::Error) {
      EXPECT_NE(command.error.find(c.error), std::string::npos) << command.error;
      EXPECT_EQ(command.error.rfind("karbex: ", 0), 0u) << command.error;
      EXPECT_NE(command.error.find("karbex --help"), std::string::npos) << command.error;
    }
  }
}

}  // namespace
}  // namespace karbex::test
