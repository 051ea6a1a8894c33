#include "export/recording_session.h"

#include <gtest/gtest.h>

#include <sstream>

namespace karbex {
namespace {

TEST(CommandLine, KeepsEachCommandOnOneLine) {
  struct Case {
    const char* name;
    WordCommand command;
    std::string line;
  };
  const Case cases[] = {
      {"no argument", {"AppShow", std::nullopt}, "AppShow"},
      {"plain", {"EditFind", "ist"}, "EditFind\tist"},
      {"one blank", {"Insert", " "}, "Insert\t "},
      {"cyrillic", {"Insert", "Сельские перевозки"}, "Insert\tСельские перевозки"},
      {"controls", {"Insert", "a\tb\nc\rd"}, "Insert\ta\\tb\\nc\\rd"},
      {"backslash", {"FileNew", "C:\\Karbex\\avto1.dot"}, "FileNew\tC:\\\\Karbex\\\\avto1.dot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandLine(c.command), c.line);
  }
  std::ostringstream out;
  PrintCommands(out, {{"AppShow", std::nullopt}, {"Insert", "x\ny"}});
  EXPECT_EQ(out.str(), "AppShow\nInsert\tx\\ny\n");
}

}  // namespace
}  // namespace karbex
