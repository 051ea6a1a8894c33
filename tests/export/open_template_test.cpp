#include "export/open_template.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/recording_messenger.h"
#include "tests/support/scripted_word_processor.h"

namespace karbex {
namespace {

using test::RecordingMessenger;

std::vector<WordCommand> OpeningOf(std::string path) {
  return {{"FileNew", std::move(path)},
          {"AppMaximize", std::nullopt},
          {"AppShow", std::nullopt},
          {"StartOfDocument", std::nullopt}};
}

TEST(OpenTemplate, StartsAWordProcessorWithTheChosenTemplate) {
  const std::pair<std::string, std::string> cases[] = {
      {"1", "C:\\Karbex\\avto1.dot"}, {"2", "C:\\Karbex\\avto2.dot"},
      {"3", "C:\\Karbex\\avto3.dot"}, {"4", "C:\\Karbex\\avto4.dot"},
      {"5", "C:\\Karbex\\avto5.dot"}, {"", "C:\\Karbex\\avto1.dot"},
      {"6", "C:\\Karbex\\avto1.dot"},
  };
  for (const auto& [choice, path] : cases) {
    SCOPED_TRACE("choice '" + choice + "'");
    Worksheet worksheet;
    worksheet.SetText(field::TemplateChoice, choice);
    test::ScriptedWordProcessor word(/*running=*/false);
    RecordingMessenger messenger;
    OpenTemplate(word, worksheet, messenger);
    EXPECT_EQ(word.Commands(), OpeningOf(path));
    EXPECT_EQ(word.Starts(), 1);
    EXPECT_TRUE(messenger.shown.empty());
    EXPECT_EQ(word.OpenSessions(), 0);
  }
}

// A refused export says "Откройте шаблон заново": the instance the exports reach takes the new
// document, started once. Only a word processor of the user's that no export reaches gets the
// warning, and nothing is sent or started.
TEST(OpenTemplate, TheRunningInstanceTakesTheNewDocument) {
  Worksheet worksheet;
  worksheet.SetText(field::TemplateChoice, "3");
  test::ScriptedWordProcessor word(/*running=*/false);
  RecordingMessenger messenger;
  OpenTemplate(word, worksheet, messenger);  // starts one
  word.ClearCommands();

  OpenTemplate(word, worksheet, messenger);  // the second click finds it running
  EXPECT_EQ(word.Commands(), OpeningOf("C:\\Karbex\\avto3.dot"));
  EXPECT_EQ(word.Starts(), 1);
  EXPECT_TRUE(messenger.shown.empty());
  EXPECT_EQ(word.OpenSessions(), 0);
}

TEST(OpenTemplate, AWordProcessorNoExportReachesGetsTheWarningAndNothingElse) {
  // The user's own, on no pipe of the program's: running, and yet no attach reaches it.
  class Unreachable : public test::ScriptedWordProcessor {
   public:
    Unreachable() : ScriptedWordProcessor(/*running=*/false) {}
    bool InstanceRunning() override { return true; }
  };
  Worksheet worksheet;
  Unreachable word;
  RecordingMessenger messenger;
  OpenTemplate(word, worksheet, messenger);
  EXPECT_TRUE(word.Commands().empty());
  EXPECT_EQ(word.Starts(), 0);
  ASSERT_EQ(messenger.shown.size(), 1u);
  EXPECT_EQ(messenger.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(messenger.shown[0].text,
            "Обнаружена работающая программа Word. Перед экспортированнием данных нужно "
            "закрыть все работающие Word.");
  EXPECT_EQ(word.OpenSessions(), 0);
}

TEST(OpenTemplate, FailuresOfStartOrTemplateReachTheErrorBox) {
  struct Case {
    const char* name;
    bool startFails;
    std::size_t failingCommand;
    std::size_t commandsSent;
  };
  const Case cases[] = {
      {"no word processor installed", true, 99, 0},
      {"template missing", false, 0, 0},
      {"show rejected", false, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Worksheet worksheet;
    test::ScriptedWordProcessor word(/*running=*/false);
    if (c.startFails) word.FailStart("cannot start");
    word.FailCommandAt(c.failingCommand, "refused");
    RecordingMessenger messenger;
    EXPECT_FALSE(RunGuarded(messenger, [&] { OpenTemplate(word, worksheet, messenger); }));
    EXPECT_EQ(word.Commands().size(), c.commandsSent);
    ASSERT_EQ(messenger.shown.size(), 1u);
    EXPECT_EQ(messenger.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(word.OpenSessions(), 0);
    // An instance already started stays running.
    EXPECT_EQ(word.Running(), !c.startFails);
  }
}

// A processor that refuses the template before anything starts: the error, nothing started,
// no command sent.
TEST(OpenTemplate, ARefusedTemplateStartsNothing) {
  class Refusing : public test::ScriptedWordProcessor {
   public:
    Refusing() : ScriptedWordProcessor(/*running=*/false) {}
    void CheckCanOpen(const std::string& templatePath) override {
      checked.push_back(templatePath);
      throw WordError("refused.");
    }
    std::vector<std::string> checked;
  };
  Worksheet worksheet;
  worksheet.SetText(field::TemplateChoice, "2");
  Refusing word;
  RecordingMessenger messenger;
  EXPECT_FALSE(RunGuarded(messenger, [&] { OpenTemplate(word, worksheet, messenger); }));
  EXPECT_EQ(word.checked, std::vector<std::string>{"C:\\Karbex\\avto2.dot"});
  EXPECT_EQ(word.Starts(), 0);
  EXPECT_FALSE(word.Running());
  EXPECT_TRUE(word.Commands().empty());
  ASSERT_EQ(messenger.shown.size(), 1u);
  EXPECT_EQ(messenger.shown[0], (test::ShownMessage{MessageKind::Error, "refused."}));
}

}  // namespace
}  // namespace karbex
