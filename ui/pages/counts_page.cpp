#include "ui/pages/counts_page.h"

#include <QRadioButton>

#include "ui/pages/captions.h"
#include "ui/pages/look.h"

namespace karbex::ui {

using karbex::Stage;
namespace field = karbex::field;

CountsPage::CountsPage(karbex::Workbench& wb, QWidget* parent)
    : BoundPage(wb, QStringLiteral("CountsPage"), parent) {}

void CountsPage::BuildContents() {
  counts_ = new StageBox(wb_, Stage::Counts,
                         QStringLiteral(" Количество автомобилей, хранящихся в гараже "), this);
  counts_->setGeometry(5, 4, 686, 254);
  drivingTime_ = new StageBox(
      wb_, Stage::DrivingTime,
      QStringLiteral(" Определение годового времени  внутригаражных разъездов и типов перевозок "),
      this);
  drivingTime_->setGeometry(5, 262, 686, 208);
  BuildCounts();
  BuildDrivingTime();
  Attach();
}

void CountsPage::BuildCounts() {
  QGridLayout* grid = BoxGrid(counts_);
  grid->addWidget(MakeLabel(QStringLiteral("Группы автомобилей"), counts_), 0, 0, 2, 1);
  grid->addWidget(
      MakeHeading(QStringLiteral("Количество автомобилей, хранящихся в гараже, шт"), counts_), 0, 1,
      1, 4);
  for (auto cf : karbex::kAllCountFuels) {
    const int col = 1 + static_cast<int>(karbex::Index(cf));
    grid->addWidget(MakeHeading(HeadingText(cf), counts_), 1, col);
    grid->setColumnStretch(col, 1);
  }
  int row = 2;
  for (auto g : karbex::kAllGroups) {
    grid->addWidget(MakeLabel(ToQt(karbex::Caption(g)), counts_), row, 0);
    for (auto cf : karbex::kAllCountFuels) {
      grid->addWidget(cells_.Edit(field::VehicleCount(g, cf), counts_), row,
                      1 + static_cast<int>(karbex::Index(cf)));
    }
    ++row;
  }
  grid->addWidget(MakeLabel(QStringLiteral("Всего  по типам топлив"), counts_), row, 0);
  for (auto cf : karbex::kAllCountFuels) {
    grid->addWidget(cells_.Edit(field::CountByFuel(cf), counts_), row,
                    1 + static_cast<int>(karbex::Index(cf)));
  }
  ++row;
  grid->setRowMinimumHeight(row++, 6);
  grid->addWidget(MakeLabel(QStringLiteral("Всего автомобилей на бензине и д.т."), counts_), row,
                  0);
  grid->addWidget(cells_.Edit(field::CountPetrolDiesel, counts_), row, 1);
  grid->addWidget(MakeLabel(QStringLiteral("Всего автомобилей"), counts_), row + 1, 0);
  grid->addWidget(cells_.Edit(field::CountTotal, counts_), row + 1, 1);
  grid->addWidget(counts_->MakeButtons(), row, 3, 2, 2, Qt::AlignRight | Qt::AlignBottom);
  ++row;
  grid->setRowStretch(row + 1, 1);
}

void CountsPage::BuildDrivingTime() {
  QGridLayout* grid = BoxGrid(drivingTime_);
  struct Line {
    const char* label;
    karbex::FieldId id;
  };
  const Line lines[] = {
      {"Среднесуточное время внутригаражных разъездов для одного автомобиля, мин.",
       field::DailyDrivingMinutes},
      {"Годовое количество дней работы, дней/год", field::WorkDaysPerYear},
      {"Продолжительность рабочего дня, час", field::WorkDayHours},
      {"Коэффициент выпуска автомобилей", field::ReleaseFactor},
      {"Годовое время внутригаражных разъездов для всех автомобилей, час/год",
       field::AnnualDrivingHours},
      {"Годовое время внутригаражных разъездов для автомобилей, работающих на бензине и д.т. "
       "час/год",
       field::AnnualDrivingHoursPetrolDiesel},
  };
  int row = 0;
  for (const Line& line : lines) {
    grid->addWidget(MakeLabel(QString::fromUtf8(line.label), drivingTime_), row, 0, 1, 2);
    QLineEdit* edit = cells_.Edit(line.id, drivingTime_);
    edit->setFixedWidth(72);
    grid->addWidget(edit, row, 2);
    ++row;
  }
  grid->setRowMinimumHeight(row++, 6);
  auto* city = new BoxRadioButton(ToQt(karbex::Caption(karbex::TransportKind::City)), drivingTime_);
  city->setObjectName(QStringLiteral("TransportKind[City]"));
  auto* rural =
      new BoxRadioButton(ToQt(karbex::Caption(karbex::TransportKind::Rural)), drivingTime_);
  rural->setObjectName(QStringLiteral("TransportKind[Rural]"));
  auto* kinds = new QHBoxLayout;
  kinds->setSpacing(24);
  kinds->addWidget(city);
  kinds->addWidget(rural);
  kinds->addStretch(1);
  grid->addLayout(kinds, row, 0);
  cells_.Choice(field::TransportKindChoice,
                {{std::string(karbex::Identifier(karbex::TransportKind::City)), city},
                 {std::string(karbex::Identifier(karbex::TransportKind::Rural)), rural}});
  grid->addWidget(drivingTime_->MakeButtons(), row, 1, 1, 2, Qt::AlignRight | Qt::AlignBottom);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(row + 1, 1);
}

void CountsPage::Sync() {
  counts_->Sync();
  drivingTime_->Sync();
}

}  // namespace karbex::ui
