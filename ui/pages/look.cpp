#include "ui/pages/look.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "ui/pictures.h"

namespace karbex::ui {

QLabel* MakeLabel(const QString& text, QWidget* parent, Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(align);
  return label;
}

QLabel* MakeHeading(const QString& lines, QWidget* parent) {
  return MakeLabel(lines, parent, Qt::AlignHCenter | Qt::AlignBottom);
}

namespace {

bool IsDark(const QColor& colour) { return colour.lightness() < 128; }

}  // namespace

QColor BoxButton::HoverColour(const QColor& back) {
  return IsDark(back) ? QColor(0x38, 0x38, 0x38) : back.darker(115);
}

QColor BoxButton::FocusColour(const QColor& back) {
  return IsDark(back) ? kCaptionYellow : kFontBlack;
}

void BoxButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  const QColor back = palette().color(QPalette::Window);
  const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
  if (isEnabled() && (down || (option.state & QStyle::State_MouseOver)))
    painter.fillRect(rect(), down ? HoverColour(HoverColour(back)) : HoverColour(back));
  // The style draws the picture and the caption only; the panel and the focus are ours.
  option.state &=
      ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On | QStyle::State_HasFocus);
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  if (hasFocus()) {
    painter.setPen(QPen(FocusColour(back), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void ShowFocusOnBlack(QWidget* button) {
  QPalette p = button->palette();
  p.setColor(QPalette::Highlight, kCaptionYellow);
  button->setPalette(p);
}

void BoxRadioButton::paintEvent(QPaintEvent* event) {
  QRadioButton::paintEvent(event);
  if (!hasFocus()) return;
  QStyleOptionButton option;
  initStyleOption(&option);
  QPainter painter(this);
  painter.setPen(QPen(kCaptionYellow, 1));
  const QRect frame = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
  painter.drawRect(frame.adjusted(0, 0, -1, -1) & rect().adjusted(0, 0, -1, -1));
}

QToolButton* MakePictureButton(const QString& picture, const QString& caption, QWidget* parent) {
  auto* button = new BoxButton(parent);
  button->setFocusPolicy(Qt::TabFocus);
  button->setText(caption);
  QPixmap pixmap(picture);
  if (pixmap.isNull()) {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
  }
  button->setIcon(PictureIcon(picture));
  button->setIconSize(pixmap.size());
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  return button;
}

}  // namespace karbex::ui
