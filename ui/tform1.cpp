#include "ui/tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <utility>

#include "ui/application.h"
#include "ui/error_boundary.h"
#include "ui/pages/box.h"
#include "ui/tform2.h"
#include "ui/title_bar.h"
#include "ui/title_page.h"

using karbex::ui::TitleBar;
using karbex::ui::TitlePage;

namespace {

constexpr int kWidth = 702;
constexpr int kHeight = 505;
constexpr QRect kPageArea(2, 30, 698, 474);
// Every stage box puts its Дальше and Возврат at its right edge, from x 597 on every page.
constexpr int kStageButtonsLeft = 590;

}  // namespace

TForm1::TForm1(karbex::Workbench& wb, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), wb_(wb) {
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
          [this] { Guard([this] { wb_.Back(); }); });
  connect(titleBar_->forwardButton(), &QToolButton::clicked, this,
          [this] { Guard([this] { wb_.Forward(); }); });
  connect(titleBar_->methodsButton(), &QToolButton::clicked, this, [this] {
    if (methodsDialog_) methodsDialog_().ShowMethods(StageButtonColumn());
  });
  connect(titleBar_->minimiseButton(), &QToolButton::clicked, this, &QWidget::showMinimized);
  connect(titleBar_->closeButton(), &QToolButton::clicked, this, &TForm1::StartClosing);

  // The title bar's buttons from the keyboard; their hints name the keys.
  AddShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), titleBar_->backButton());
  AddShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), titleBar_->forwardButton());
  AddShortcut(QKeySequence(Qt::Key_F1), titleBar_->methodsButton());
  AddShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), titleBar_->saveButton());
  AddShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), titleBar_->openButton());
  auto* saveAs = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
  connect(saveAs, &QShortcut::activated, this, [this] {
    if (!closing_ && titleBar_->saveButton()->isEnabled()) emit saveAsRequested();
  });
  AddShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), titleBar_->detailsButton());
  AddShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), titleBar_->enterpriseButton());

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
      wb_.Forward();
      wb_.DisableAutoAdvance();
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

  seen_ = Seen();
  wb_.AddObserver(this);
  OnLayoutChanged();
  qApp->installEventFilter(this);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

TForm1::~TForm1() { wb_.RemoveObserver(this); }

void TForm1::AddForm(QWidget* form) { forms_.emplace_back(form); }

QRect TForm1::StageButtonColumn() const {
  return QRect(mapToGlobal(QPoint(kStageButtonsLeft, 0)),
               QSize(width() - kStageButtonsLeft, height()));
}

void TForm1::ReturnFocusFrom(QDialog* dialog) {
  // Without a window manager nobody gives the focus back: the keys would go nowhere.
  connect(dialog, &QDialog::finished, this, [this] {
    if (isVisible() && !closing_) activateWindow();
  });
}

QTimer* TForm1::AddTimer(const char* name, int intervalMs) {
  auto* timer = new QTimer(this);
  timer->setObjectName(QString::fromLatin1(name));
  timer->setInterval(intervalMs);
  // A coarse timer may fire up to 5 % early: the title page would move on after 9.5 s.
  timer->setTimerType(Qt::PreciseTimer);
  return timer;
}

// A key does what a click does, and only when the button could be clicked: not while it is
// disabled or hidden (the detail pages hide the navigation).
QShortcut* TForm1::AddShortcut(const QKeySequence& keys, QAbstractButton* button) {
  auto* shortcut = new QShortcut(keys, this);
  connect(shortcut, &QShortcut::activated, button, [this, button] {
    if (!closing_ && button->isEnabled() && button->isVisibleTo(titleBar_)) button->click();
  });
  return shortcut;
}

const PageSet& TForm1::pageSet() {
  BuildPages();
  BuildEveryPage(pageSet_);
  return pageSet_;
}

void TForm1::WhenPagesBuilt(std::function<void(const PageSet&)> use) {
  if (pagesBuilt_)
    use(pageSet_);
  else
    pagesUsers_.push_back(std::move(use));
}

// The title page alone is what the user sees first; the other pages, hundreds of cells, would
// double the time to that first picture, and most users never open half of them.
void TForm1::BuildPages() {
  if (pagesBuilt_) return;
  pagesBuilt_ = true;
  pageSet_ = ::BuildPages(wb_, pages_);
  for (QWidget* page : {pageSet_.counts, pageSet_.fuel, static_cast<QWidget*>(pageSet_.summary),
                        pageSet_.heavyMetals})
    pages_->addWidget(page);
  for (QWidget* sheet : pageSet_.sheets) pages_->addWidget(sheet);
  if (SummaryPage* summary = pageSet_.summary) {
    summary->WhenBuilt([this, summary] {
      connect(summary->exitButton(), &QAbstractButton::clicked, this, &TForm1::StartClosing);
    });
  }
  for (auto& use : std::exchange(pagesUsers_, {})) use(pageSet_);
  OnLayoutChanged();
}

template <typename F>
void TForm1::Guard(F&& operation) {
  karbex::ui::Guarded(wb_.Messages(), std::forward<F>(operation));
}

TForm1::SeenLayout TForm1::Seen() const {
  SeenLayout seen;
  seen.page = wb_.Nav().page;
  for (karbex::Stage stage : karbex::kAllStages)
    seen.boxes[static_cast<std::size_t>(stage)] = wb_.Box(stage);
  seen.exportBox = wb_.ExportBoxVisible();
  return seen;
}

namespace {

bool IsStageButton(const QWidget* w) {
  const QString name = w->objectName();
  return name.startsWith(QLatin1String("Confirm")) || name.startsWith(QLatin1String("Reopen")) ||
         name == QLatin1String("ReturnToSummary");
}

bool TakesTyping(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return !edit->isReadOnly();
  return qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w);
}

// The control Tab would reach first inside `area`: an input where there is one, otherwise any
// control but a stage button; of a group of radio buttons, the checked one.
QWidget* FirstControl(QWidget* area) {
  QWidget* fallback = nullptr;
  for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
    if (!area->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
        !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || IsStageButton(w))
      continue;
    if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked()) {
      for (QRadioButton* other :
           radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (other->isChecked() && other->isEnabled()) return other;
    }
    if (TakesTyping(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QToolButton*>(w))
      return w;
    if (!fallback) fallback = w;
  }
  return fallback;
}

}  // namespace

// After a page or a box appears the focus goes to its first control, so the user can type at
// once, and never stays on a stage button that was clicked: the next Space would undo the step.
void TForm1::NoteShown(const SeenLayout& before, const SeenLayout& now) {
  QWidget* shown = nullptr;
  for (karbex::Stage stage : karbex::kAllStages) {
    const auto i = static_cast<std::size_t>(stage);
    const bool appeared = now.boxes[i].visible && !before.boxes[i].visible;
    const bool reopened = now.boxes[i].visible && before.boxes[i].silver && !now.boxes[i].silver;
    if (appeared || reopened) shown = pages_->findChild<QWidget*>(karbex::ui::StageBoxName(stage));
  }
  if (now.exportBox && !before.exportBox)
    shown = pages_->findChild<QWidget*>(QStringLiteral("ExportBox"));
  if (!shown && now.page == before.page) return;
  focusTarget_ = shown;
  if (focusPending_) return;
  focusPending_ = true;
  // The pages show the new layout once every observer has been told.
  QTimer::singleShot(0, this, &TForm1::PlaceFocus);
}

void TForm1::FocusShownPage() {
  auto* exportBox = pages_->findChild<QWidget*>(QStringLiteral("ExportBox"));
  focusTarget_ = exportBox && wb_.ExportBoxVisible() ? exportBox : nullptr;
  if (focusPending_) return;
  focusPending_ = true;
  QTimer::singleShot(0, this, &TForm1::PlaceFocus);
}

void TForm1::PlaceFocus() {
  focusPending_ = false;
  QWidget* page = pages_->currentWidget();
  if (closing_ || !page) return;
  QWidget* area = focusTarget_ && page->isAncestorOf(focusTarget_) && focusTarget_->isVisible()
                      ? focusTarget_.data()
                      : nullptr;
  if (!area) {
    // The page shown: its open stage box, else the page itself.
    for (karbex::Stage stage : karbex::kAllStages) {
      auto* box = page->findChild<QWidget*>(karbex::ui::StageBoxName(stage));
      if (box && box->isVisible() && !wb_.Box(stage).silver) area = box;
    }
  }
  if (!area) area = page;
  if (QWidget* first = FirstControl(area)) {
    // As after a Tab: the style then draws the focus frame of a button.
    setAttribute(Qt::WA_KeyboardFocusChange);
    first->setFocus(Qt::OtherFocusReason);
    // Typing replaces the text, as in a field entered with Tab ("20" and 15 typed give 15).
    if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
  } else if (QWidget* focus = focusWidget(); focus && IsStageButton(focus)) {
    setFocus(Qt::OtherFocusReason);
  }
}

void TForm1::OnLayoutChanged() {
  const karbex::Navigation& nav = wb_.Nav();
  // The page about to be shown gets its boxes first, so that the focus can find them.
  if (!closing_ && nav.page != karbex::Page::Title) {
    BuildPages();
    if (auto* page =
            dynamic_cast<karbex::ui::BoundPage*>(pages_->widget(static_cast<int>(nav.page))))
      page->Build();
  }
  const SeenLayout now = Seen();
  NoteShown(seen_, now);
  seen_ = now;
  // The closing sequence keeps the title page whatever else happens in its two seconds.
  if (!closing_) pages_->setCurrentIndex(static_cast<int>(nav.page));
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
  Guard([&] { outcome = wb_.Activate([this] { return titlePage_->FontProbeFits(); }); });
  titlePage_->activationCount()->setText(QString::fromStdString(wb_.ActivationCount()));
  if (outcome == karbex::ActivationOutcome::CloseWindow)
    close();
  else
    emit activated();
}

void TForm1::StartClosing() {
  if (!closing_ && closeGuard_ && !closeGuard_()) return;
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
  // Moved to a screen of another scale: the pictures are drawn again for its pixels.
  if (event->type() == QEvent::ScreenChangeInternal) {
    titleBar_->ShowPictures();
    if (titlePage_->titlePicture()->isVisible()) titlePage_->LoadPicture();
  }
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Paint && !pagesBuilt_ && !pagesQueued_) {
    pagesQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      karbex::ui::ShowWindowIcon();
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
    for (const QPointer<QWidget>& form : forms_)
      if (form == watched) lastActiveForm_ = form;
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
  // Closed by the desktop (its task bar, a key of the window manager) rather than by the closing
  // sequence: the same question first.
  if (!closing_ && isVisible() && closeGuard_ && !closeGuard_()) {
    event->ignore();
    return;
  }
  // The other forms close with the main window, which ends the program.
  for (const QPointer<QWidget>& form : forms_)
    if (form) form->close();
  event->accept();
}
