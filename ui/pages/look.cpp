#include "ui/pages/look.h"

#include <QPixmap>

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

QToolButton* MakePictureButton(const QString& picture, const QString& caption, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::TabFocus);
  button->setText(caption);
  QPixmap pixmap(picture);
  if (pixmap.isNull()) {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
  }
  button->setIcon(QIcon(pixmap));
  button->setIconSize(pixmap.size());
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  return button;
}

}  // namespace karbex::ui
