#include "ui/pages/box.h"

#include <QPainter>
#include <QStackedLayout>

#include "ui/error_boundary.h"
#include "ui/pages/look.h"

namespace karbex::ui {

namespace {

const char* StageName(karbex::Stage stage) {
  switch (stage) {
    case karbex::Stage::Counts:
      return "Counts";
    case karbex::Stage::DrivingTime:
      return "DrivingTime";
    case karbex::Stage::Fuel:
      return "Fuel";
    case karbex::Stage::Summary:
      return "Summary";
  }
  return "";
}

}  // namespace

QString StageBoxName(karbex::Stage stage) { return QStringLiteral("%1Box").arg(StageName(stage)); }

Box::Box(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetSilver(false);
}

void Box::SetSilver(bool silver) {
  silver_ = silver;
  // Texts inside the box and its caption stay readable on both colours: yellow on black, black
  // on silver.
  QPalette p = palette();
  p.setColor(QPalette::Window, silver ? kBoxSilver : kBoxBlack);
  p.setColor(QPalette::WindowText, silver ? kFontBlack : kCaptionYellow);
  setPalette(p);
  update();
}

void Box::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor back = silver_ ? kBoxSilver : kBoxBlack;
  painter.fillRect(rect(), back);

  const QFontMetrics fm = fontMetrics();
  const int frameTop = fm.height() / 2;
  const QRect frame = rect().adjusted(0, frameTop, -2, -2);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(frame);
  painter.setPen(Qt::white);
  painter.drawRect(frame.translated(1, 1));

  const QRect caption(8, 0, fm.horizontalAdvance(title_), fm.height());
  painter.fillRect(caption, back);
  painter.setPen(silver_ ? kFontBlack : kCaptionYellow);
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);
}

StageBox::StageBox(karbex::Workbench& wb, karbex::Stage stage, const QString& title,
                   QWidget* parent)
    : Box(title, parent), wb_(wb), stage_(stage) {
  setObjectName(StageBoxName(stage));
}

QWidget* StageBox::MakeButtons() {
  slot_ = new QWidget(this);
  auto* stack = new QStackedLayout(slot_);
  stack->setStackingMode(QStackedLayout::StackOne);
  confirm_ = MakePictureButton(kConfirmPicture, QStringLiteral("Дальше"), slot_);
  confirm_->setObjectName(QStringLiteral("Confirm%1").arg(StageName(stage_)));
  reopen_ = MakePictureButton(kReopenPicture, QStringLiteral("Возврат"), slot_);
  reopen_->setObjectName(QStringLiteral("Reopen%1").arg(StageName(stage_)));
  stack->addWidget(confirm_);
  stack->addWidget(reopen_);
  connect(confirm_, &QToolButton::clicked, this,
          [this] { Guarded(wb_.Messages(), [this] { wb_.Confirm(stage_); }); });
  connect(reopen_, &QToolButton::clicked, this,
          [this] { Guarded(wb_.Messages(), [this] { wb_.Reopen(stage_); }); });
  return slot_;
}

void StageBox::Sync() {
  const karbex::StageBoxState& state = wb_.Box(stage_);
  if (state.silver != silver()) SetSilver(state.silver);
  auto* stack = static_cast<QStackedLayout*>(slot_->layout());
  stack->setCurrentWidget(state.reopenShown ? reopen_ : confirm_);
  setVisible(state.visible);
}

QToolButton* MakeReturnButton(karbex::Workbench& wb, QWidget* parent) {
  QToolButton* button = MakePictureButton(kConfirmPicture, QStringLiteral("Дальше"), parent);
  button->setObjectName(QStringLiteral("ReturnToSummary"));
  QObject::connect(button, &QToolButton::clicked, button,
                   [&wb] { Guarded(wb.Messages(), [&wb] { wb.ReturnToSummary(); }); });
  return button;
}

}  // namespace karbex::ui
