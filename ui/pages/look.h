// Colours and small widgets shared by the pages.
#pragma once

#include <QColor>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace karbex::ui {

inline const QColor kPageGreen{0x00, 0x80, 0x00};
inline const QColor kBoxBlack{0x00, 0x00, 0x00};
inline const QColor kBoxSilver{0xC0, 0xC0, 0xC0};
inline const QColor kCaptionYellow{0xFF, 0xFF, 0x00};
inline const QColor kInputWhite{0xFF, 0xFF, 0xFF};
inline const QColor kResultYellow{0xFF, 0xFF, 0x00};
inline const QColor kFontBlack{0x00, 0x00, 0x00};
inline const QColor kFontRed{0xFF, 0x00, 0x00};

// Height of every cell, so that rows line up across a box.
inline constexpr int kCellHeight = 20;

// A fixed text of a page; `align` places it in its grid cell.
QLabel* MakeLabel(const QString& text, QWidget* parent,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A column heading of one or more lines, centred over its column.
QLabel* MakeHeading(const QString& lines, QWidget* parent);

// A flat button of a box. It keeps to the box's colours: a hover only shades the box's
// background (the style's light panel would hide a yellow caption on black), and the focus is a
// 2-pixel frame in yellow on a black box, in black on a silver one.
class BoxButton : public QToolButton {
 public:
  explicit BoxButton(QWidget* parent) : QToolButton(parent) { setAutoRaise(true); }

  // Colours of a box whose background is `back`.
  static QColor HoverColour(const QColor& back);
  static QColor FocusColour(const QColor& back);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A push button of a black box: the style draws its focus frame in the highlight colour, dark
// blue by default and invisible on black; yellow instead.
void ShowFocusOnBlack(QWidget* button);

// A radio button of a black box: with the focus, its caption is framed in yellow (1 pixel).
class BoxRadioButton : public QRadioButton {
 public:
  BoxRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A flat button showing one of the window's pictures; the caption stands in when the picture
// is missing, so the button is never blank.
QToolButton* MakePictureButton(const QString& picture, const QString& caption, QWidget* parent);

// The Дальше and Возврат pictures.
inline constexpr const char* kConfirmPicture = ":/pictures/dalshe.png";
inline constexpr const char* kReopenPicture = ":/pictures/vozvrat.png";

}  // namespace karbex::ui
