#include "ui/tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScreen>
#include <utility>

#include "ui/application.h"
#include "ui/error_boundary.h"
#include "ui/tform2.h"
#include "ui/title_bar.h"
#include "ui/title_page.h"

using karbex::ui::TitleBar;
using karbex::ui::TitlePage;

namespace {

constexpr int kWidth = 702;
constexpr int kHeight = 505;
constexpr QRect kPageArea(2, 30, 698, 474);

}  // namespace

TForm1::TForm1(karbex::Messenger& messenger, char decimalSeparator, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      messenger_(messenger),
      workbench_(std::make_unique<karbex::Workbench>(messenger, decimalSeparator)) {
  karbex::ui::InitResources();
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(QString::fromUtf8(karbex::ui::kApplicationTitle));
  setFont(karbex::ui::WindowFont());
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("Pages"));
  pages_->setGeometry(kPageArea);
  titlePage_ = new TitlePage(pages_);
  pages_->addWidget(titlePage_);

  // Created after the page container so that it stays on top of it.
  titleBar_ = new TitleBar(this);
  connect(titleBar_->backButton(), &QToolButton::clicked, this,
          [this] { Guard([this] { workbench_->Back(); }); });
  connect(titleBar_->forwardButton(), &QToolButton::clicked, this,
          [this] { Guard([this] { workbench_->Forward(); }); });
  connect(titleBar_->methodsButton(), &QToolButton::clicked, this, [this] {
    if (methodsDialog_) methodsDialog_->ShowMethods();
  });
  connect(titleBar_->minimiseButton(), &QToolButton::clicked, this, &QWidget::showMinimized);
  connect(titleBar_->closeButton(), &QToolButton::clicked, this, &TForm1::StartClosing);

  titleRevealTimer_ = AddTimer("TitleRevealTimer", 500);
  autoAdvanceTimer_ = AddTimer("AutoAdvanceTimer", 10000);
  lightsOutTimer_ = AddTimer("LightsOutTimer", 1000);
  closeTimer_ = AddTimer("CloseTimer", 1000);
  connect(titleRevealTimer_, &QTimer::timeout, this, [this] {
    titleRevealTimer_->stop();
    titlePage_->Reveal();
  });
  connect(autoAdvanceTimer_, &QTimer::timeout, this, [this] {
    Guard([this] {
      workbench_->Forward();
      workbench_->DisableAutoAdvance();
    });
    autoAdvanceTimer_->stop();
  });
  connect(lightsOutTimer_, &QTimer::timeout, this, [this] {
    titlePage_->SetLit(false);
    lightsOutTimer_->stop();
    closeTimer_->start();
  });
  connect(closeTimer_, &QTimer::timeout, this, [this] {
    closeTimer_->stop();
    close();
  });
  titleRevealTimer_->start();

  workbench_->AddObserver(this);
  OnLayoutChanged();
  qApp->installEventFilter(this);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

TForm1::~TForm1() {
  workbench_->RemoveObserver(this);
  // The pages and the dialogs refer to the Workbench, so they go before it does.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QTimer* TForm1::AddTimer(const char* name, int intervalMs) {
  auto* timer = new QTimer(this);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(intervalMs);
  return timer;
}

const PageSet& TForm1::pageSet() {
  BuildPages();
  return pageSet_;
}

void TForm1::WhenPagesBuilt(std::function<void(const PageSet&)> use) {
  if (pagesBuilt_)
    use(pageSet_);
  else
    pagesUsers_.push_back(std::move(use));
}

// The title page alone is what the user sees first; the other pages, hundreds of cells, would
// double the time to that first picture.
void TForm1::BuildPages() {
  if (pagesBuilt_) return;
  pagesBuilt_ = true;
  pageSet_ = ::BuildPages(*workbench_, pages_);
  for (QWidget* page : {pageSet_.counts, pageSet_.fuel, static_cast<QWidget*>(pageSet_.summary),
                        pageSet_.heavyMetals})
    pages_->addWidget(page);
  for (QWidget* sheet : pageSet_.sheets) pages_->addWidget(sheet);
  if (pageSet_.summary && pageSet_.summary->exitButton())
    connect(pageSet_.summary->exitButton(), &QAbstractButton::clicked, this, &TForm1::StartClosing);
  for (auto& use : std::exchange(pagesUsers_, {})) use(pageSet_);
  OnLayoutChanged();
}

template <typename F>
void TForm1::Guard(F&& operation) {
  karbex::ui::Guarded(messenger_, std::forward<F>(operation));
}

void TForm1::OnLayoutChanged() {
  const karbex::Navigation& nav = workbench_->Nav();
  // The closing sequence keeps the title page whatever else happens in its two seconds.
  if (!closing_) {
    if (nav.page != karbex::Page::Title) BuildPages();
    pages_->setCurrentIndex(static_cast<int>(nav.page));
  }
  titleBar_->backButton()->setEnabled(nav.backEnabled);
  titleBar_->forwardButton()->setEnabled(nav.forwardEnabled);
  titleBar_->pageNumberLabel()->setText(QString::fromStdString(nav.pageLabel));
  titleBar_->pageNumberLabel()->adjustSize();
  titleBar_->SetNavigationVisible(nav.controlsVisible);
  if (nav.autoAdvanceEnabled && !autoAdvanceTimer_->isActive()) autoAdvanceTimer_->start();
  if (!nav.autoAdvanceEnabled && autoAdvanceTimer_->isActive()) autoAdvanceTimer_->stop();
}

void TForm1::OnActivated() {
  auto outcome = karbex::ActivationOutcome::Continue;
  Guard([&] { outcome = workbench_->Activate([this] { return titlePage_->FontProbeFits(); }); });
  titlePage_->activationCount()->setText(QString::fromStdString(workbench_->ActivationCount()));
  if (outcome == karbex::ActivationOutcome::CloseWindow) close();
}

void TForm1::StartClosing() {
  titlePage_->SetLit(true);
  closing_ = true;
  pages_->setCurrentIndex(static_cast<int>(karbex::Page::Title));
  lightsOutTimer_->start();
}

bool TForm1::event(QEvent* event) {
  // The program's active form changes to this window: first shown, or back from a dialog.
  // Coming back from another application or from a message box is no such change.
  if (event->type() == QEvent::WindowActivate && lastActiveForm_ != this) {
    lastActiveForm_ = this;
    OnActivated();
  }
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Paint && !pagesBuilt_ && !pagesQueued_) {
    pagesQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      titlePage_->LoadPicture();
      BuildPages();
    });
  }
  return handled;
}

// Key preview: Enter anywhere in this window moves the focus on as Tab would. The filter also
// sees which of the program's dialogs becomes active.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    // A walk's progress dialog is none of the program's forms.
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && !dialog->isModal() && dialog->parentWidget() == this &&
        !qobject_cast<QProgressDialog*>(dialog))
      lastActiveForm_ = dialog;
  }
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        static_cast<QWidget*>(watched)->window() == this) {
      focusNextChild();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The dialogs close with the main window, which ends the program.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isWindow()) child->close();
  event->accept();
}
