#include "ui/title_page.h"

#include <QDesktopServices>
#include <QPixmap>
#include <QUrl>

#include "ui/pictures.h"

namespace karbex::ui {
namespace {

void SetTextColour(QWidget* w, QPalette::ColorRole role, QColor colour) {
  QPalette palette = w->palette();
  palette.setColor(role, colour);
  w->setPalette(palette);
}

QToolButton* LightSwitch(QWidget* parent, const QString& name, const QString& picture) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setGeometry(9, 12, 23, 22);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setIcon(PictureIcon(picture));
  button->setIconSize(QSize(23, 22));
  button->hide();
  return button;
}

QPushButton* LinkButton(QWidget* parent, const QString& name, const QString& caption,
                        QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  SetTextColour(button, QPalette::ButtonText, Qt::lightGray);
  return button;
}

}  // namespace

TitlePage::TitlePage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TitlePage"));
  setAutoFillBackground(true);
  SetTextColour(this, QPalette::Window, Qt::black);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("TitlePicture"));
  picture_->setGeometry(8, 0, 684, 466);
  picture_->hide();

  lightOff_ =
      LightSwitch(this, QStringLiteral("LightOffButton"), QStringLiteral(":/pictures/bulb_on.png"));
  lightOn_ =
      LightSwitch(this, QStringLiteral("LightOnButton"), QStringLiteral(":/pictures/bulb_off.png"));
  connect(lightOff_, &QToolButton::clicked, this, [this] { SetLit(false); });
  connect(lightOn_, &QToolButton::clicked, this, [this] { SetLit(true); });

  version_ = new QLabel(QStringLiteral("Версия 2"), this);
  version_->setObjectName(QStringLiteral("VersionLabel"));
  SetTextColour(version_, QPalette::WindowText, Qt::lightGray);
  version_->move(637, 13);
  version_->adjustSize();

  const QString email = QString::fromUtf8(kMakerEmail);
  email_ = LinkButton(this, QStringLiteral("EmailButton"), QStringLiteral("e-mail: ") + email,
                      {452, 450, 115, 16});
  connect(email_, &QPushButton::clicked, this,
          [email] { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + email)); });
  web_ = LinkButton(this, QStringLiteral("WebButton"), QString::fromUtf8(kMakerWeb),
                    {573, 450, 115, 16});
  connect(web_, &QPushButton::clicked, this,
          [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(kMakerWebUrl))); });

  contact_ = new QLabel(QString::fromUtf8(kContactLine), this);
  contact_->setObjectName(QStringLiteral("ContactLine"));
  SetTextColour(contact_, QPalette::WindowText, Qt::lightGray);
  contact_->move(30, 452);
  contact_->adjustSize();
  contact_->hide();

  activationCount_ = new QLabel(QStringLiteral("0"), this);
  activationCount_->setObjectName(QStringLiteral("ActivationCount"));
  activationCount_->hide();

  fontProbe_ = new QLabel(QString::fromLatin1(kFontProbeText), this);
  fontProbe_->setObjectName(QStringLiteral("FontProbe"));
  fontProbe_->move(152, -23);
  fontProbe_->adjustSize();
  fontProbe_->hide();
}

void TitlePage::LoadPicture() {
  const qreal ratio = devicePixelRatioF();
  if (!picture_->pixmap().isNull() && picture_->pixmap().devicePixelRatio() == ratio) return;
  picture_->setPixmap(PictureAt(QStringLiteral(":/pictures/title.jpg"), ratio));
}

void TitlePage::Reveal() {
  LoadPicture();
  lightOff_->show();
  picture_->show();
  contact_->show();
}

void TitlePage::SetLit(bool lit) {
  if (lit) LoadPicture();
  lightOff_->setVisible(lit);
  lightOn_->setVisible(!lit);
  picture_->setVisible(lit);
}

bool TitlePage::FontProbeFits() const {
  fontProbe_->adjustSize();
  return fontProbe_->width() == kFontProbeWidth;
}

}  // namespace karbex::ui
