#include "ui/title_bar.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QWindow>
#include <algorithm>

#include "ui/pictures.h"

namespace karbex::ui {

// The organisation the program was made for, in the title bar.
inline constexpr char kOrganisation[] = "Служба охраны окружающей среды";

TitleBar::TitleBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TitleBar"));
  setGeometry(0, 0, parent->width(), kTitleBarHeight);

  band_ = new QLabel(this);
  band_->setObjectName(QStringLiteral("TitleBand"));
  band_->setGeometry(4, 4, 696, 21);
  ShowPictures();

  organisation_ =
      AddWhiteLabel(QString::fromUtf8(kOrganisation), {81, 8}, QStringLiteral("OrganisationLabel"));
  file_ = AddWhiteLabel(QString(), {organisation_->geometry().right() + 1, 8},
                        QStringLiteral("FileLabel"));
  save_ = AddButton(
      QStringLiteral("save"),
      QStringLiteral("Сохранить исходные данные (Ctrl+S; под другим именем: Ctrl+Shift+S)"),
      {479, 4, 22, 20});
  save_->setObjectName(QStringLiteral("SaveButton"));
  open_ = AddButton(QStringLiteral("open"), QStringLiteral("Открыть исходные данные (Ctrl+O)"),
                    {503, 4, 22, 20});
  open_->setObjectName(QStringLiteral("OpenButton"));
  details_ = AddButton(QStringLiteral("details"), QStringLiteral("Сведения о гараже (Ctrl+I)"),
                       {455, 4, 22, 20});
  details_->setObjectName(QStringLiteral("DetailsButton"));
  enterprise_ = AddButton(QStringLiteral("enterprise"), QStringLiteral("Предприятие (Ctrl+E)"),
                          {431, 4, 22, 20});
  enterprise_->setObjectName(QStringLiteral("EnterpriseButton"));
  back_ =
      AddButton(QStringLiteral("arrow_left"), QStringLiteral("Назад (Alt+←)"), {529, 4, 22, 20});
  back_->setObjectName(QStringLiteral("BackButton"));
  back_->setEnabled(false);
  pageNumber_ = AddWhiteLabel(QStringLiteral("1"), {555, 6}, QStringLiteral("PageNumberLabel"));
  pageWord_ = AddWhiteLabel(QStringLiteral("стр."), {566, 6}, QStringLiteral("PageWord"));
  forward_ =
      AddButton(QStringLiteral("arrow_right"), QStringLiteral("Вперед (Alt+→)"), {593, 4, 22, 20});
  forward_->setObjectName(QStringLiteral("ForwardButton"));
  methods_ =
      AddButton(QStringLiteral("book"), QStringLiteral("Методики расчёта (F1)"), {632, 4, 20, 20});
  methods_->setObjectName(QStringLiteral("MethodsButton"));
  minimise_ = AddButton(QStringLiteral("minimise"), QStringLiteral("Свернуть"), {653, 4, 20, 20});
  minimise_->setObjectName(QStringLiteral("MinimiseButton"));
  close_ = AddButton(QStringLiteral("close"), QStringLiteral("Закрыть"), {674, 4, 20, 20});
  close_->setObjectName(QStringLiteral("CloseButton"));

  band_->installEventFilter(this);
  organisation_->installEventFilter(this);
  file_->installEventFilter(this);
}

QToolButton* TitleBar::AddButton(const QString& picture, const QString& hint, QRect geometry) {
  auto* button = new QToolButton(this);
  button->setGeometry(geometry);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(hint);
  button->setIcon(PictureIcon(QStringLiteral(":/pictures/%1.png").arg(picture)));
  button->setIconSize(geometry.size());
  return button;
}

QLabel* TitleBar::AddWhiteLabel(const QString& text, QPoint at, const QString& objectName) {
  auto* label = new QLabel(text, this);
  label->setObjectName(objectName);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  label->move(at);
  label->adjustSize();
  return label;
}

void TitleBar::ShowFile(const QString& name, bool modified) {
  const QString mark = modified ? QStringLiteral("*") : QString();
  QString shown = name.isEmpty() ? (modified ? QStringLiteral("Без имени") : QString()) : name;
  if (shown.isEmpty()) {
    file_->clear();
    return;
  }
  // Up to the leftmost button, whichever that is.
  int room = width();
  for (const QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    room = std::min(room, button->x());
  const QString lead = QStringLiteral(" — ");
  const QFontMetrics metrics = file_->fontMetrics();
  const int fits = room - 8 - file_->x() - metrics.horizontalAdvance(lead + mark);
  shown = metrics.elidedText(shown, Qt::ElideMiddle, std::max(fits, 0));
  file_->setText(lead + shown + mark);
  file_->setToolTip(name);
  file_->adjustSize();
}

void TitleBar::ShowPictures() {
  const qreal ratio = devicePixelRatioF();
  if (!band_->pixmap().isNull() && band_->pixmap().devicePixelRatio() == ratio) return;
  band_->setPixmap(PictureAt(QStringLiteral(":/pictures/title_band.png"), ratio));
}

void TitleBar::SetNavigationVisible(bool visible) {
  for (QWidget* w : {static_cast<QWidget*>(back_), static_cast<QWidget*>(forward_),
                     static_cast<QWidget*>(pageNumber_), static_cast<QWidget*>(pageWord_)})
    w->setVisible(visible);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched != band_ && watched != organisation_ && watched != file_)
    return QWidget::eventFilter(watched, event);
  QWidget* top = window();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (dragButton_ != Qt::NoButton) return true;  // a second button during a drag
      // The window manager moves the window for the left button where it can. Its move ends
      // only at the release of the left button, so the other buttons are followed here.
      QWindow* handle = top->windowHandle();
      if (mouse->button() == Qt::LeftButton && handle && handle->startSystemMove()) return true;
      dragButton_ = mouse->button();
      dragOffset_ = mouse->globalPosition().toPoint() - top->pos();
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (dragButton_ == Qt::NoButton) break;
      // A release that went elsewhere (another window took the mouse) ends the drag too.
      if (!(mouse->buttons() & dragButton_)) {
        dragButton_ = Qt::NoButton;
        break;
      }
      top->move(mouse->globalPosition().toPoint() - dragOffset_);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (dragButton_ == Qt::NoButton) break;
      if (static_cast<QMouseEvent*>(event)->button() == dragButton_) dragButton_ = Qt::NoButton;
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace karbex::ui
