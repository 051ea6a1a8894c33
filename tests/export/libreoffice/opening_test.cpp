#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/open_template.h"
#include "export/template_paths.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

class Recorded : public Messenger {
 public:
  void Show(MessageKind kind, const std::string& text) override {
    kinds.push_back(kind);
    texts.push_back(text);
  }
  std::vector<MessageKind> kinds;
  std::vector<std::string> texts;
};

// "Открыть шаблон" with nothing running: an instance is started, the document made from the
// chosen template, maximised and shown; the second click finds it running and only warns.
TEST(OpenTemplate, StartsAnInstanceThenWarnsOnTheSecondClick) {
  LibreOfficeProcessor office(PrivateOfficeOptions("open"));
  Worksheet sheet;
  sheet.SetText(field::TemplateChoice, "4");
  Recorded messenger;
  ASSERT_TRUE(RunGuarded(messenger, [&] { OpenTemplate(office, sheet, messenger); }));
  EXPECT_TRUE(messenger.kinds.empty()) << messenger.texts.front();
  EXPECT_NE(office.StartedProcessId(), 0);

  SharedOffice().AttachRunning()->FileNew(std::string(TemplatePath(4)));
  const std::string fromTemplate = SharedOffice().ActiveDocumentText();
  SharedOffice().CloseActiveDocument();
  EXPECT_EQ(office.ActiveDocumentText(), fromTemplate);

  EXPECT_TRUE(RunGuarded(messenger, [&] { OpenTemplate(office, sheet, messenger); }));
  ASSERT_EQ(messenger.kinds.size(), 1u);
  EXPECT_EQ(messenger.kinds[0], MessageKind::Warning);
  office.ShutDown();
}

}  // namespace
}  // namespace karbex::test
