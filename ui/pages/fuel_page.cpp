#include "ui/pages/fuel_page.h"

#include <QVBoxLayout>

#include "ui/pages/captions.h"
#include "ui/pages/look.h"

namespace karbex::ui {

namespace field = karbex::field;

FuelPage::FuelPage(karbex::Workbench& wb, QWidget* parent)
    : BoundPage(wb, QStringLiteral("FuelPage"), parent) {}

void FuelPage::BuildContents() {
  fuel_ = new StageBox(wb_, karbex::Stage::Fuel,
                       QStringLiteral(" Определение количества израсходованного топлива "), this);
  fuel_->setGeometry(4, 5, 689, 467);
  auto* column = new QVBoxLayout(fuel_);
  column->setContentsMargins(8, fuel_->fontMetrics().height() + 4, 8, 6);
  column->setSpacing(0);
  column->addLayout(BuildConsumption());
  column->addSpacing(24);
  column->addLayout(BuildAllocation());
  column->addStretch(1);
  Attach();
}

QGridLayout* FuelPage::BuildConsumption() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(1);
  grid->addWidget(MakeLabel(QStringLiteral("Тип топлива"), fuel_), 0, 0, 2, 1);
  grid->addWidget(MakeHeading(QStringLiteral("Годовой расход топлива"), fuel_), 0, 1, 1, 2);
  grid->addWidget(MakeHeading(QStringLiteral("Ед.изм."), fuel_), 1, 1);
  grid->addWidget(MakeHeading(QStringLiteral("Количество"), fuel_), 1, 2);
  const QString headings[] = {
      QStringLiteral("Плотность,\nкг/м.куб"),
      QStringLiteral("Часть топлива,\nиспользуемая на\nвнутригаражные \nразъезды, %"),
      QStringLiteral("Кол-во топлива,\nиспользуемого на\nвнутригаражные \nразъезды, т"),
      QStringLiteral("Кол-во топлива на\nвнутригаражные\nразъезды для од-\nного автомобиля, т"),
  };
  for (int i = 0; i < 4; ++i) grid->addWidget(MakeHeading(headings[i], fuel_), 0, 3 + i, 2, 1);
  int row = 2;
  for (auto fk : karbex::kAllFuelKinds) {
    grid->addWidget(MakeLabel(ToQt(karbex::Caption(fk)), fuel_), row, 0);
    QComboBox* unit = cells_.UnitBox(field::FuelUnit(fk), fuel_);
    QLineEdit* quantity = cells_.Edit(field::FuelQuantity(fk), fuel_);
    QLineEdit* density = cells_.Edit(field::FuelDensity(fk), fuel_);
    // The short inputs keep to their texts; the many-line headings get the room.
    unit->setFixedWidth(64);
    quantity->setFixedWidth(72);
    density->setFixedWidth(72);
    grid->addWidget(unit, row, 1);
    grid->addWidget(quantity, row, 2);
    grid->addWidget(density, row, 3);
    grid->addWidget(cells_.Edit(field::DepotSharePercent(fk), fuel_), row, 4);
    grid->addWidget(cells_.Edit(field::DepotFuelTonnes(fk), fuel_), row, 5);
    grid->addWidget(cells_.Edit(field::DepotFuelPerVehicle(fk), fuel_), row, 6);
    ++row;
  }
  for (int col = 4; col <= 6; ++col) grid->setColumnStretch(col, 1);
  return grid;
}

QGridLayout* FuelPage::BuildAllocation() {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  grid->addWidget(
      MakeHeading(
          QStringLiteral("Количество топлива, израсходованного на внутригаражные разъезды, т"),
          fuel_),
      0, 0, 1, 6);
  grid->addWidget(MakeLabel(QStringLiteral("Группы автомобилей"), fuel_), 1, 0);
  for (auto fk : karbex::kAllFuelKinds) {
    const int col = 1 + static_cast<int>(karbex::Index(fk));
    grid->addWidget(MakeHeading(HeadingText(fk), fuel_), 1, col);
    grid->setColumnStretch(col, 1);
  }
  int row = 2;
  for (auto g : karbex::kAllGroups) {
    grid->addWidget(MakeLabel(ToQt(karbex::Caption(g)), fuel_), row, 0);
    for (auto fk : karbex::kAllFuelKinds) {
      grid->addWidget(cells_.Edit(field::GroupFuel(g, fk), fuel_), row,
                      1 + static_cast<int>(karbex::Index(fk)));
    }
    ++row;
  }
  grid->setRowMinimumHeight(row++, 6);
  grid->addWidget(MakeLabel(QStringLiteral("Всего бензина и дизельного топлива, т"), fuel_), row, 0,
                  1, 2);
  grid->addWidget(cells_.Edit(field::PetrolDieselFuelTotal, fuel_), row, 2);
  grid->addWidget(fuel_->MakeButtons(), row, 4, 1, 2, Qt::AlignRight | Qt::AlignBottom);
  return grid;
}

}  // namespace karbex::ui
