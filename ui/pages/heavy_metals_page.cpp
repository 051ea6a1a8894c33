#include "ui/pages/heavy_metals_page.h"

#include "ui/pages/captions.h"
#include "ui/pages/look.h"

namespace karbex::ui {

namespace field = karbex::field;

HeavyMetalsPage::HeavyMetalsPage(karbex::Workbench& wb, QWidget* parent)
    : BoundPage(wb, QStringLiteral("HeavyMetalsPage"), parent) {}

void HeavyMetalsPage::BuildContents() {
  auto* box = new Box(QStringLiteral(" Определение количества выбросов тяжёлых металлов в "
                                     "выбросах загрязняющих веществ "),
                      this);
  box->setObjectName(QStringLiteral("HeavyMetalsBox"));
  box->setGeometry(5, 4, 686, 254);
  QGridLayout* grid = BoxGrid(box);

  struct Line {
    const char* label;
    karbex::FieldId id;
  };
  const Line inputs[] = {
      {"Годовой расход топлива, т/год", field::HmFuelTonnes},
      {"Количество автомобилей, шт.", field::HmVehicleCount},
      {"Годовое время работы, час/год", field::HmHours},
  };
  int row = 0;
  for (const Line& line : inputs) {
    grid->addWidget(MakeLabel(QString::fromUtf8(line.label), box), row, 0);
    grid->addWidget(cells_.Edit(line.id, box), row, 1);
    ++row;
  }
  grid->setRowMinimumHeight(row++, 12);
  grid->addWidget(
      MakeLabel(QStringLiteral("Наименование ЗВ"), box, Qt::AlignLeft | Qt::AlignBottom), row, 0);
  for (auto m : karbex::kAllHeavyMetals) {
    const int col = 1 + static_cast<int>(karbex::Index(m));
    grid->addWidget(MakeHeading(ToQt(karbex::Caption(m)), box), row, col);
    grid->setColumnStretch(col, 1);
  }
  ++row;
  struct Metals {
    const char* label;
    karbex::FieldId (*id)(karbex::HeavyMetal);
  };
  const Metals rows[] = {
      {"Фактор эмиссии, мг/кг", &field::HmFactor},
      {"т/год", &field::HmTonnesPerYear},
      {"г/с", &field::HmGramsPerSecond},
  };
  for (const Metals& line : rows) {
    grid->addWidget(MakeLabel(QString::fromUtf8(line.label), box), row, 0);
    for (auto m : karbex::kAllHeavyMetals) {
      grid->addWidget(cells_.Edit(line.id(m), box), row, 1 + static_cast<int>(karbex::Index(m)));
    }
    ++row;
  }
  grid->setRowMinimumHeight(row++, 6);
  grid->addWidget(MakeReturnButton(wb_, box), row, 5, 1, 2, Qt::AlignRight | Qt::AlignBottom);
  grid->setRowStretch(row + 1, 1);
  Attach();
}

}  // namespace karbex::ui
