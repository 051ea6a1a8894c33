#include "ui/pages/sheet_page.h"

#include "ui/pages/captions.h"
#include "ui/pages/look.h"

namespace karbex::ui {

namespace field = karbex::field;
using karbex::Pollutant;

namespace {

struct SheetTexts {
  const char* box;
  const char* specificEmission;
  const char* emission;
};

SheetTexts TextsOf(Pollutant p) {
  switch (p) {
    case Pollutant::CO:
      return {" Определение количества выбросов оксида углерода СО ",
              "Средние удельные выбросы оксида углерода СО, кг/тонн топлива",
              "Количество выбросов оксида углерода СО, т/год"};
    case Pollutant::CmHm:
      return {" Определение количества выбросов углеводородов СmHm ",
              "Средние удельные выбросы углеводородов CmHm, кг/тонн топлива",
              "Количество выбросов углеводородов СmHm, т/год"};
    case Pollutant::NOx:
      return {" Определение количества выбросов оксидов азота NOx  ",
              "Средние удельные выбросы оксидов азота NOx, кг/тонн топлива ",
              "Количество выбросов оксидов азота NOx, т/год"};
    case Pollutant::Soot:
      return {" Определение количества выбросов сажи С ",
              "Средние удельные выбросы сажи С, кг/тонн топлива",
              "Количество выбросов сажи С, т/год"};
    case Pollutant::SO2:
      return {" Определение количества выбросов диоксида серы SO2 ",
              "Средние удельные выбросы диоксида серы SO2, кг/тонн топлива",
              "Количество выбросов диоксида серы SO2, т/год"};
    case Pollutant::Pb:
      return {" Определение количества выбросов свинца Pb ",
              "Средние удельные выбросы свинца Pb, кг/тонн топлива",
              "Количество выбросов свинца Pb, т/год"};
  }
  return {};
}

}  // namespace

SheetPage::SheetPage(karbex::Workbench& wb, Pollutant p, QWidget* parent)
    : BoundPage(wb, QStringLiteral("SheetPage[%1]").arg(ToQt(karbex::Identifier(p))), parent),
      pollutant_(p) {}

void SheetPage::BuildContents() {
  const Pollutant p = pollutant_;
  const SheetTexts texts = TextsOf(p);
  box_ = new Box(QString::fromUtf8(texts.box), this);
  box_->setObjectName(QStringLiteral("SheetBox[%1]").arg(ToQt(karbex::Identifier(p))));
  box_->setGeometry(5, 4, 686, 466);
  QGridLayout* grid = BoxGrid(box_);

  grid->addWidget(MakeLabel(QStringLiteral("Группы автомобилей"), box_), 0, 0);
  for (auto fk : karbex::kAllFuelKinds) {
    const int col = 1 + static_cast<int>(karbex::Index(fk));
    grid->addWidget(MakeHeading(HeadingText(fk), box_), 0, col);
    grid->setColumnStretch(col, 1);
  }
  int row = 1;
  const auto block = [&](const QString& title,
                         karbex::FieldId (*id)(Pollutant, karbex::VehicleGroup, karbex::FuelKind)) {
    grid->setRowMinimumHeight(row++, 4);
    grid->addWidget(MakeLabel(title, box_), row++, 0, 1, 6);
    for (auto g : karbex::kAllGroups) {
      grid->addWidget(MakeLabel(ToQt(karbex::Caption(g)), box_), row, 0);
      for (auto fk : karbex::kAllFuelKinds) {
        grid->addWidget(cells_.Edit(id(p, g, fk), box_), row,
                        1 + static_cast<int>(karbex::Index(fk)));
      }
      ++row;
    }
  };
  block(QString::fromUtf8(texts.specificEmission), &field::SpecificEmission);
  block(
      QStringLiteral("Коэффициенты влияния технического состояния автомобилей на удельные выбросы"),
      &field::TechFactor);
  block(QString::fromUtf8(texts.emission), &field::Emission);

  grid->setRowMinimumHeight(row++, 6);
  grid->addWidget(MakeLabel(QStringLiteral("Всего т/год"), box_), row, 0);
  grid->addWidget(cells_.Edit(field::TotalTonnesPerYear(p), box_), row, 1);
  grid->addWidget(MakeLabel(QStringLiteral("Всего г/с"), box_), row + 1, 0);
  grid->addWidget(cells_.Edit(field::TotalGramsPerSecond(p), box_), row + 1, 1);
  grid->addWidget(MakeReturnButton(wb_, box_), row, 4, 2, 2, Qt::AlignRight | Qt::AlignBottom);
  grid->setRowStretch(row + 2, 1);
  Attach();
}

}  // namespace karbex::ui
