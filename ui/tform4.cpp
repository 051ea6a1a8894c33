#include "ui/tform4.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <vector>

#include "ui/application.h"
#include "worksheet/text_limits.h"

namespace {

using karbex::Detail;

constexpr int kRow = 26;        // from one line of a box to the next
constexpr int kEditLeft = 230;  // of the edits that take a whole line
constexpr int kBoxWidth = 452;
constexpr int kEditRight = kBoxWidth - 14;  // where every line's last edit ends
constexpr int kEditHeight = 21;
constexpr int kPairEditWidth = 84;  // the second of a pair; the first takes what its label leaves
constexpr int kPairLabelWidth = 34;
constexpr int kFirstRow = 22;  // below the box's title

// One line of a box: a detail, or a short pair of them (coordinates).
using Line = std::vector<Detail>;

}  // namespace

TForm4::TForm4(karbex::Workbench& wb, QWidget* parent)
    : QDialog(parent, karbex::ui::kOwnWindowFlags), wb_(wb) {
  setObjectName(QStringLiteral("TForm4"));
  setWindowTitle(QStringLiteral("Сведения о гараже"));
  setModal(false);

  const auto addBox = [this](const QString& title, int top, std::initializer_list<Line> lines) {
    auto* box = new QGroupBox(title, this);
    box->setGeometry(12, top, kBoxWidth, kFirstRow + static_cast<int>(lines.size()) * kRow + 6);
    int y = kFirstRow;
    for (const Line& line : lines) {
      const bool pair = line.size() > 1;
      const int secondLabel = kEditRight - kPairEditWidth - kPairLabelWidth;
      int x = 12;
      for (Detail d : line) {
        auto* label =
            new QLabel(QString::fromUtf8(karbex::DetailCaption(d).data(),
                                         static_cast<qsizetype>(karbex::DetailCaption(d).size())),
                       box);
        // As high as its edit and centred in it: the text lines up at any scale.
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(x, y, label->sizeHint().width(), kEditHeight);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(
            karbex::DetailKey(d).data(), static_cast<qsizetype>(karbex::DetailKey(d).size())));
        // A pair shares the width of one edit, both ending where the edits above do: the first
        // under the edits above, the second with its label before it.
        const bool second = pair && x > 12;
        const int left = second ? secondLabel + kPairLabelWidth : kEditLeft;
        const int right = pair && !second ? secondLabel - 8 : kEditRight;
        edit->setGeometry(left, y, right - left, kEditHeight);
        label->setBuddy(edit);
        connect(edit, &QLineEdit::textEdited, this,
                [this, d](const QString& text) { Commit(d, text); });
        edits_[static_cast<std::size_t>(d)] = edit;
        x = secondLabel;
      }
      y += kRow;
    }
    return box->geometry().bottom() + 8;
  };
  int top = addBox(QStringLiteral(" Предприятие "), 10,
                   {{Detail::EnterpriseName}, {Detail::EnterpriseInn}});
  top = addBox(QStringLiteral(" Гараж "), top,
               {{Detail::DepotName},
                {Detail::DepotAddress},
                {Detail::StoragePlaces},
                {Detail::WorkingMode}});
  top = addBox(QStringLiteral(" Неорганизованный площадной источник выброса "), top,
               {{Detail::SourceType},
                {Detail::SourceName},
                {Detail::SourceCount},
                {Detail::SourceHeight},
                {Detail::SourceX1, Detail::SourceY1},
                {Detail::SourceX2, Detail::SourceY2},
                {Detail::SourceWidth}});
  // Without a window manager there is no close box: the dialog's own way out.
  close_ = new QPushButton(QStringLiteral("Закрыть"), this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  close_->setAutoDefault(false);
  close_->setGeometry(12 + kBoxWidth - 80, top, 80, 24);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(kBoxWidth + 24, top + 24 + 10);
  // Tab follows the lines, each pair left to right.
  for (std::size_t i = 1; i < edits_.size(); ++i) setTabOrder(edits_[i - 1], edits_[i]);
  setTabOrder(edits_.back(), close_);

  ShowTexts();
  wb_.AddObserver(this);
}

TForm4::~TForm4() { wb_.RemoveObserver(this); }

void TForm4::ShowDetails() {
  ShowTexts();
  if (!isVisible()) {
    QRect client(QPoint(), size());
    if (const QScreen* shown = screen()) client.moveCenter(shown->availableGeometry().center());
    setGeometry(client);
    show();
    QLineEdit* first = edit(Detail::EnterpriseName);
    first->setFocus();
    // Selected from its end back to its start, so a long name shows its beginning.
    first->setSelection(static_cast<int>(first->text().size()),
                        -static_cast<int>(first->text().size()));
  }
  raise();
  activateWindow();
}

// A depot file opened is the one layout change that brings other details.
void TForm4::OnLayoutChanged() { ShowTexts(); }

void TForm4::ShowTexts() {
  for (Detail d : karbex::kAllDetails) {
    const std::string& text = wb_.Sheet().Details().Text(d);
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // An equal text is left alone, so the cursor stays where the user is typing.
    if (edit(d)->text() != shown) {
      edit(d)->setText(shown);
      edit(d)->setCursorPosition(0);  // a long text shows its start, not its end
    }
  }
}

void TForm4::Commit(Detail d, const QString& text) {
  std::string typed = text.toStdString();
  // What a depot file may not hold is not taken here either: the file saved must open again.
  if (const auto problem = karbex::TextProblem(typed, karbex::LimitOf(d))) {
    ShowTexts();
    wb_.Messages().Show(karbex::MessageKind::Error,
                        karbex::WithFullStop("«" + std::string(karbex::DetailCaption(d)) + "» " +
                                             *problem + "; текст не принят"));
    return;
  }
  karbex::DepotDetails details = wb_.Sheet().Details();
  details.Set(d, std::move(typed));
  wb_.Sheet().SetDetails(std::move(details));
  emit detailsEdited();
}
