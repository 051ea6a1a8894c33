#include "ui/tform2.h"

#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <array>
#include <utility>

#include "ui/application.h"

namespace {

// Top of each line; the larger gap before the sixth separates the two paragraphs.
const std::array<std::pair<int, const char*>, 8> kLines{{
    {24,
     "Расчет количества выбросов оксида углерода СО, углеводородов СmHm, оксидов азота "
     "NOx, сажи С, "},
    {41,
     "диоксида серы SO2 и свинца Pb (для этилированного бензина) выполнен по методике: "
     "\"Методика расчета "},
    {59,
     "выбросов загрязняющих веществ в воздух автотранспортом, который используется "
     "субъектами "},
    {76,
     "предпринимательской деятельности и другими юридическими лицами всех форм "
     "собственности\", "},
    {94, "Киев, 2000 год."},
    {131,
     "Расчет количества выбросов кадмия, меди, хрома, никеля, селена, цинка и свинца (для "
     "неэтилированного "},
    {149,
     "бензина) выполнен по методике: \"Методические указания по проведению инвентаризации "
     "выбросов тяжелых "},
    {166, "металлов в атмосферный воздух\", Киев, 2001 г."},
}};

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent, karbex::ui::kOwnWindowFlags) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(QStringLiteral("Методики расчёта"));
  setModal(false);
  setFixedSize(614, 213);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  int number = 1;
  for (const auto& [top, text] : kLines) {
    auto* line = new QLabel(QString::fromUtf8(text), this);
    line->setObjectName(QStringLiteral("MethodsLine%1").arg(number++));
    line->setForegroundRole(QPalette::WindowText);
    line->move(8, top);
    line->adjustSize();
  }
  // Without a window manager there is no close box: the dialog's own way out.
  close_ = new QPushButton(QStringLiteral("Закрыть"), this);
  close_->setObjectName(QStringLiteral("CloseButton"));
  close_->setAutoDefault(false);
  close_->setGeometry(width() - 8 - 80, height() - 6 - 24, 80, 24);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm2::ShowMethods(const QRect& keepClear) {
  if (!isVisible()) {
    const QScreen* shown = screen();
    const QRect desktop = shown->availableGeometry();
    QRect client(QPoint(), size());
    client.moveCenter(desktop.center());
    if (client.intersects(keepClear))
      client.moveRight(std::max(keepClear.left() - 8, desktop.left() + client.width() - 1));
    setGeometry(client);
    show();
  }
  raise();
  activateWindow();
}
