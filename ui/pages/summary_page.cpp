#include "ui/pages/summary_page.h"

#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "ui/error_boundary.h"
#include "ui/pages/captions.h"
#include "ui/pages/look.h"
#include "ui/pictures.h"

using karbex::ui::Box;
using karbex::ui::MakeHeading;
using karbex::ui::MakeLabel;
using karbex::ui::ToQt;
namespace field = karbex::field;

namespace {

// A flat export button: its picture above its caption, in the box's yellow.
QToolButton* MakeExportButton(const QString& picture, const QString& caption, const QRect& place,
                              QWidget* parent) {
  auto* button = new karbex::ui::BoxButton(parent);
  button->setText(caption);
  button->setIcon(karbex::ui::PictureIcon(picture));
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QPalette p = button->palette();
  p.setColor(QPalette::ButtonText, karbex::ui::kCaptionYellow);
  button->setPalette(p);
  button->setGeometry(place);
  return button;
}

}  // namespace

SummaryPage::SummaryPage(karbex::Workbench& wb, QWidget* parent)
    : BoundPage(wb, QStringLiteral("SummaryPage"), parent) {}

void SummaryPage::BuildContents() {
  summary_ = new karbex::ui::StageBox(
      wb_, karbex::Stage::Summary,
      QStringLiteral(" Количество выбросов загрязняющих веществ в атмосферу "), this);
  summary_->setGeometry(5, 4, 686, 342);
  export_ = new Box(QStringLiteral(" Экспорт результатов расчета в Microsoft Word "), this);
  export_->setObjectName(QStringLiteral("ExportBox"));
  export_->setGeometry(5, 352, 686, 105);
  BuildSummary();
  BuildExport();
  Attach();
}

void SummaryPage::BuildSummary() {
  QGridLayout* grid = karbex::ui::BoxGrid(summary_);
  grid->setHorizontalSpacing(6);
  grid->addWidget(MakeHeading(QStringLiteral("Загрязняющее вещество"), summary_), 0, 0, 1, 2);
  grid->addWidget(MakeHeading(QStringLiteral("Код"), summary_), 1, 0);
  grid->addWidget(MakeHeading(QStringLiteral("Наименование загрязняющего вещества"), summary_), 1,
                  1);
  grid->addWidget(MakeHeading(QStringLiteral("г/с"), summary_), 0, 2, 2, 1);
  grid->addWidget(MakeHeading(QStringLiteral("т/год"), summary_), 0, 3, 2, 1);
  grid->addWidget(MakeHeading(QString(), summary_), 0, 4, 2, 1);
  for (std::size_t r = 0; r < karbex::kSummaryRows; ++r) {
    const int row = 2 + static_cast<int>(r);
    grid->addWidget(MakeLabel(ToQt(karbex::kSummary[r].code), summary_, Qt::AlignCenter), row, 0);
    grid->addWidget(MakeLabel(ToQt(karbex::kSummary[r].name), summary_), row, 1);
    grid->addWidget(cells_.Edit(field::SummaryGramsPerSecond(r), summary_), row, 2);
    grid->addWidget(cells_.Edit(field::SummaryTonnesPerYear(r), summary_), row, 3);
    auto* detail = new QPushButton(QStringLiteral("Подробнее"), summary_);
    detail->setObjectName(QStringLiteral("DetailButton[%1]").arg(ToQt(karbex::kSummary[r].code)));
    detail->setFixedHeight(karbex::ui::kCellHeight);
    karbex::ui::ShowFocusOnBlack(detail);
    connect(detail, &QPushButton::clicked, this,
            [this, r] { karbex::ui::Guarded(wb_.Messages(), [this, r] { wb_.DetailJump(r); }); });
    details_[r] = detail;
    grid->addWidget(detail, row, 4);
  }
  const int last = 2 + static_cast<int>(karbex::kSummaryRows);
  grid->setRowMinimumHeight(last, 4);
  grid->addWidget(summary_->MakeButtons(), last + 1, 2, 1, 3, Qt::AlignRight | Qt::AlignBottom);
  grid->setColumnStretch(1, 1);
  grid->setColumnMinimumWidth(2, 76);
  grid->setColumnMinimumWidth(3, 76);
  grid->setRowStretch(last + 2, 1);
}

void SummaryPage::BuildExport() {
  auto* choice = new Box(QStringLiteral(" Выбор шаблона "), export_);
  choice->setObjectName(QStringLiteral("TemplateChoiceBox"));
  choice->setGeometry(10, 12, 327, 82);
  const char* captions[] = {"1 гараж", "2 гаража", "3 гаража", "4 гаража", "5 гаражей"};
  const QPoint places[] = {{13, 16}, {13, 37}, {13, 58}, {104, 16}, {104, 37}};
  std::vector<std::pair<std::string, QAbstractButton*>> options;
  for (int i = 0; i < 5; ++i) {
    auto* radio = new karbex::ui::BoxRadioButton(QString::fromUtf8(captions[i]), choice);
    const std::string value(1, static_cast<char>('1' + i));
    radio->setObjectName(QStringLiteral("TemplateChoice[%1]").arg(i + 1));
    radio->setGeometry(QRect(places[i], QSize(std::max(76, radio->sizeHint().width()), 17)));
    options.emplace_back(value, radio);
  }
  cells_.Choice(field::TemplateChoice, std::move(options));
  openTemplateButton_ =
      MakeExportButton(QStringLiteral(":/pictures/open_template.png"),
                       QStringLiteral("Открыть шаблон"), QRect(200, 15, 105, 55), choice);
  openTemplateButton_->setObjectName(QStringLiteral("OpenTemplate"));
  exportDialogButton_ = MakeExportButton(QStringLiteral(":/pictures/export_dialog.png"),
                                         QStringLiteral("Экспорт в открытый шаблон"),
                                         QRect(385, 27, 168, 55), export_);
  exportDialogButton_->setObjectName(QStringLiteral("ExportDialog"));
  exitButton_ = MakeExportButton(QStringLiteral(":/pictures/exit.png"), QStringLiteral("Выход"),
                                 QRect(607, 27, 60, 55), export_);
  exitButton_->setObjectName(QStringLiteral("Exit"));
}

void SummaryPage::Sync() {
  summary_->Sync();
  export_->setVisible(wb_.ExportBoxVisible());
}
