// The three message boxes as the user sees them, and the error boundary in front of them.
#include <QAbstractButton>
#include <QMessageBox>
#include <stdexcept>

#include "tests/ui/ui_test_fixture.h"
#include "ui/error_boundary.h"
#include "ui/qt_messenger.h"

namespace karbex::test {
namespace {

struct SeenBox {
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  QStringList buttons;
  int width = 0;
};

// Reads the box that Show puts up and presses its OK, so the test never blocks.
SeenBox ShowAndRead(MessageKind kind, const std::string& text) {
  SeenBox seen;
  QTimer reader;
  reader.setInterval(5);
  QObject::connect(&reader, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {box->windowTitle(), box->icon(), box->text(), {}, box->width()};
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    box->button(QMessageBox::Ok)->click();
  });
  reader.start();
  ui::QtMessenger messenger;
  messenger.Show(kind, text);
  return seen;
}

TEST(MessageBoxTest, EachKindHasItsTitleIconAndSingleOk) {
  const struct {
    const char* name;
    MessageKind kind;
    const char* text;
    const char* title;
    QMessageBox::Icon icon;
    const char* shownText;
  } rows[] = {
      {"info", MessageKind::Info, "Вы забыли ввести количество автомобилей!", "Karbex 2004",
       QMessageBox::NoIcon, "Вы забыли ввести количество автомобилей!"},
      {"error gets its full stop", MessageKind::Error, "'x' is not a valid floating point value",
       "Karbex 2004", QMessageBox::Critical, "'x' is not a valid floating point value."},
      {"error ending in !", MessageKind::Error, "Ошибка!", "Karbex 2004", QMessageBox::Critical,
       "Ошибка!"},
      {"warning", MessageKind::Warning, "Обнаружена работающая программа Word.", "Warning",
       QMessageBox::Warning, "Обнаружена работающая программа Word."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const SeenBox seen = ShowAndRead(row.kind, row.text);
    EXPECT_EQ(seen.title.toStdString(), row.title);
    EXPECT_EQ(seen.icon, row.icon);
    EXPECT_EQ(seen.text.toStdString(), row.shownText);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
  }
}

// A short message must not make the box narrower than its title needs in a window frame.
TEST(MessageBoxTest, ShortMessagesLeaveRoomForTheTitle) {
  for (MessageKind kind : {MessageKind::Info, MessageKind::Error, MessageKind::Warning}) {
    const SeenBox seen = ShowAndRead(kind, "Ошибка!");
    SCOPED_TRACE(seen.title.toStdString());
    EXPECT_GE(seen.width, ui::QtMessenger::MinimumWidthFor(seen.title));
    EXPECT_GE(seen.width, 2 * QFontMetrics(QApplication::font()).horizontalAdvance(seen.title));
  }
}

TEST(ErrorBoundaryTest, EveryFailureEndsInTheErrorBoxAndNothingEscapes) {
  const struct {
    const char* name;
    std::function<void()> operation;
    bool ok;
    const char* message;  // nullptr: no box
  } rows[] = {
      {"success", [] {}, true, nullptr},
      {"calculation error", [] { throw CalcError("'a' is not a valid integer value"); }, false,
       "'a' is not a valid integer value."},
      {"standard exception", [] { throw std::out_of_range("Деление на ноль"); }, false,
       "Деление на ноль."},
      {"not a std::exception", [] { throw 42; }, false, ui::kUnknownErrorText},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingMessenger messenger;
    EXPECT_EQ(ui::Guarded(messenger, row.operation), row.ok);
    if (!row.message) {
      EXPECT_TRUE(messenger.shown.empty());
      continue;
    }
    ASSERT_EQ(messenger.shown.size(), 1u);
    EXPECT_EQ(messenger.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(messenger.shown[0].text, row.message);
  }
  ThrowingMessenger broken;
  EXPECT_FALSE(ui::Guarded(broken, [] { throw CalcError("x"); }));
}

}  // namespace
}  // namespace karbex::test
