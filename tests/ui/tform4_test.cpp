// The depot-details dialog: opened from the title bar (button and key), every detail an edit of
// its own that writes into the Worksheet as typed, refreshed by a depot file opened, laid out
// whole. With KARBEX_SCREENSHOTS set to a folder, the dialog is grabbed there.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

#include "tests/ui/ui_test_fixture.h"
#include "ui/title_bar.h"

namespace karbex::test {
namespace {

using DetailsDialogTest = WindowTest;

TEST_F(DetailsDialogTest, TheTitleBarButtonAndItsKeyOpenAWindowOfItsOwn) {
  ShowMainWindow();
  QToolButton* button = Form1().titleBar()->detailsButton();
  EXPECT_EQ(button->toolTip(), "Сведения о гараже (Ctrl+I)");
  // Beside Save and Open, clear of the organisation's name.
  const QWidget* organisation = Form1().titleBar()->organisationLabel();
  EXPECT_LT(organisation->geometry().right(), button->x());
  EXPECT_LT(button->geometry().right(), Form1().titleBar()->saveButton()->x());

  QTest::keyClick(&Form1(), Qt::Key_I, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form4()));
  EXPECT_EQ(Form4().windowTitle(), "Сведения о гараже");
  EXPECT_FALSE(Form4().isModal());
  EXPECT_EQ(Form4().parentWidget(), nullptr);
  EXPECT_EQ(Form4().minimumSize(), Form4().maximumSize());
  EXPECT_EQ(QApplication::focusWidget(), Form4().edit(Detail::EnterpriseName));
  Form4().hide();
  button->click();
  EXPECT_TRUE(Form4().isVisible());
  Form1().close();
  EXPECT_FALSE(Form4().isVisible()) << "closes with the main window";
}

TEST_F(DetailsDialogTest, EveryDetailHasAWholeEditAndLabel) {
  Form4().ShowDetails();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form4()));
  std::vector<QRect> taken;
  for (Detail d : kAllDetails) {
    SCOPED_TRACE(std::string(DetailKey(d)));
    QLineEdit* edit = Form4().findChild<QLineEdit*>(QString::fromLatin1(DetailKey(d)));
    ASSERT_EQ(edit, Form4().edit(d));
    QLabel* label = nullptr;
    for (QLabel* l : Form4().findChildren<QLabel*>())
      if (l->buddy() == edit) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), DetailCaption(d));
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit)}) {
      const QRect r(w->mapTo(&Form4(), QPoint()), w->size());
      EXPECT_TRUE(Form4().rect().contains(r)) << "outside the dialog";
      for (const QRect& other : taken) EXPECT_FALSE(r.intersects(other)) << "overlaps";
      taken.push_back(r);
    }
  }
  if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty())
    Form4().grab().save(QString::fromLocal8Bit(dir) + "/TForm4.png");
}

TEST_F(DetailsDialogTest, TypedTextsAreTheWorksheetsAndAnOpenedFileShowsItsOwn) {
  ShowMainWindow();
  Form4().ShowDetails();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form4()));
  QTest::keyClicks(Form4().edit(Detail::DepotAddress), QStringLiteral("Mira, 5"));
  QTest::keyClicks(Form4().edit(Detail::SourceHeight), QStringLiteral("2,5"));
  EXPECT_EQ(Sheet().Details().Text(Detail::DepotAddress), "Mira, 5");
  EXPECT_EQ(Sheet().Details().Text(Detail::SourceHeight), "2,5");

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("depot.karbex"));
  ASSERT_TRUE(program_->depotActions().SaveTo(file));
  Form4().edit(Detail::DepotAddress)->clear();
  QTest::keyClicks(Form4().edit(Detail::DepotAddress), QStringLiteral("other"));
  ASSERT_EQ(Sheet().Details().Text(Detail::DepotAddress), "other");

  ASSERT_TRUE(program_->depotActions().OpenFrom(file));
  EXPECT_EQ(Form4().edit(Detail::DepotAddress)->text(), "Mira, 5");
  EXPECT_EQ(Sheet().Details().Text(Detail::DepotAddress), "Mira, 5");
  EXPECT_EQ(Form4().edit(Detail::SourceHeight)->text(), "2,5");
}

// What a depot file may not hold is refused as typed or pasted, with the box saying why, and the
// edit shows what the Worksheet kept: every file the window saves opens again.
TEST_F(DetailsDialogTest, ATextNoFileCouldHoldIsRefusedAsTyped) {
  ShowMainWindow();
  Form4().ShowDetails();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form4()));
  QLineEdit* address = Form4().edit(Detail::DepotAddress);
  QTest::keyClicks(address, QStringLiteral("Mira"));
  QGuiApplication::clipboard()->setText(QStringLiteral("\x1b]52;c;SGk=\x07"));
  QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Sheet().Details().Text(Detail::DepotAddress), "Mira");
  EXPECT_EQ(address->text(), "Mira");
  EXPECT_EQ(messenger_.LastText(),
            "«Адрес» содержит управляющий знак U+001B (знак 5); текст не принят.");

  // The source's number, on the export dialog, holds 32 characters.
  QLineEdit* number = Form3().sourceNumberEdit();
  Form3().show();
  QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);  // over the "0001" it starts with
  QTest::keyClicks(number, QString(32, QLatin1Char('7')));
  QTest::keyClick(number, Qt::Key_8);
  EXPECT_EQ(Sheet().Text(field::SourceNumber), std::string(32, '7'));
  EXPECT_EQ(number->text().toStdString(), std::string(32, '7'));
  EXPECT_NE(messenger_.LastText().find("длиннее 32 знаков (33); текст не принят."),
            std::string::npos)
      << messenger_.LastText();
  Form3().hide();
}

// The fields line up: every line's last edit ends at one edge (the pairs too), each label is as
// high as its edit and centred in it; a long text is shown from its start, the focused one
// selected whole.
TEST_F(DetailsDialogTest, FieldsLineUpAndALongTextShowsItsStart) {
  DepotDetails details;
  const std::string longName =
      "Общество с ограниченной ответственностью «Автотранспортное предприятие № 3 Северного "
      "района»";
  details.Set(Detail::EnterpriseName, longName);
  details.Set(Detail::DepotName, longName);
  details.Set(Detail::SourceX1, "-10,25");
  details.Set(Detail::SourceY1, "4");
  details.Set(Detail::SourceY2, "18,5");
  Sheet().SetDetails(details);
  Form4().ShowDetails();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form4()));
  const int right = Form4().edit(Detail::EnterpriseName)->geometry().right();
  for (Detail d : kAllDetails) {
    SCOPED_TRACE(std::string(DetailKey(d)));
    QLineEdit* edit = Form4().edit(d);
    const bool first = d == Detail::SourceX1 || d == Detail::SourceX2;
    if (!first) {
      EXPECT_EQ(edit->geometry().right(), right);
    }
    for (QLabel* label : Form4().findChildren<QLabel*>()) {
      if (label->buddy() != edit) continue;
      EXPECT_EQ(label->y(), edit->y());
      EXPECT_EQ(label->height(), edit->height());
      EXPECT_TRUE(label->alignment() & Qt::AlignVCenter);
    }
    EXPECT_EQ(edit->cursorPosition(), 0) << "shows its end";
  }
  // On the screen, at any scale: the label's letters start on the same pixel row as those of its
  // field's text.
  const QImage image = Form4().grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const auto firstDarkRow = [&](QWidget* w, int inset) {
    const QRect logical(w->mapTo(&Form4(), QPoint(inset, inset)),
                        w->size() - QSize(2 * inset, 2 * inset));
    const QRect r(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                  QPoint(qRound(logical.right() * ratio), qRound(logical.bottom() * ratio)));
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(image.pixel(x, y)) < 90) return y;
    return -1;
  };
  for (Detail d : {Detail::DepotName, Detail::SourceX1, Detail::SourceY2}) {
    SCOPED_TRACE(std::string(DetailKey(d)));
    for (QLabel* label : Form4().findChildren<QLabel*>()) {
      if (label->buddy() != Form4().edit(d)) continue;
      const int labelRow = firstDarkRow(label, 0);
      const int textRow = firstDarkRow(Form4().edit(d), 3);
      ASSERT_GE(labelRow, 0);
      ASSERT_GE(textRow, 0);
      EXPECT_LE(std::abs(labelRow - textRow), 1) << labelRow << " " << textRow;
    }
  }
  const QString whole = QString::fromStdString(longName);
  EXPECT_EQ(Form4().edit(Detail::EnterpriseName)->selectedText(), whole);
  if (const QByteArray dir = qgetenv("KARBEX_SCREENSHOTS"); !dir.isEmpty())
    Form4().grab().save(QString::fromLocal8Bit(dir) + "/TForm4-filled.png");
}

}  // namespace
}  // namespace karbex::test
