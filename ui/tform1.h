// The main window: frameless, fixed 702 x 505, black, with its own title bar over the page
// container. It binds the navigation to the Workbench (the Worksheet and its flow), which must
// outlive it.
#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "flow/workbench.h"
#include "ui/pages/pages.h"

class QDialog;
class TForm2;

namespace karbex::ui {
class TitleBar;
class TitlePage;
}  // namespace karbex::ui

class TForm1 : public QWidget, private karbex::WorkbenchObserver {
  Q_OBJECT
 public:
  explicit TForm1(karbex::Workbench& wb, QWidget* parent = nullptr);
  ~TForm1() override;

  karbex::Workbench& workbench() { return wb_; }
  karbex::Messenger& messenger() { return wb_.Messages(); }
  karbex::ui::TitleBar* titleBar() const { return titleBar_; }
  karbex::ui::TitlePage* titlePage() const { return titlePage_; }
  QStackedWidget* pages() const { return pages_; }
  // Pages 1 to 10 are made right after the first paint, or earlier when something needs them,
  // and each gets its cells when first shown. pageSet() builds them all.
  const PageSet& pageSet();
  bool pagesBuilt() const { return pagesBuilt_; }
  // Runs `use` once the pages exist (at once when they already do); their cells may not.
  void WhenPagesBuilt(std::function<void(const PageSet&)> use);

  // The dialog the methods button shows, built when first asked for; the one who builds it adds it
  // to the forms.
  void SetMethodsDialog(std::function<TForm2&()> dialog) { methodsDialog_ = std::move(dialog); }
  // Another window of the program (a form): coming back from it is an activation of this window,
  // and it closes with this window.
  void AddForm(QWidget* form);
  // When `dialog` closes (Escape, its button, its close box), this window takes the focus back.
  void ReturnFocusFrom(QDialog* dialog);
  // On the desktop: the band of this window that holds the stage boxes' buttons.
  QRect StageButtonColumn() const;

  // After the whole state changed at once (a depot file opened): the focus goes where a step
  // would put it, the export box when it is shown, else the open box of the page.
  void FocusShownPage();

  // Close button and Выход: the title page lights up, goes dark after a second, and the
  // window closes a second later. The close guard is asked first (and when the desktop closes
  // the window): false keeps the window as it is.
  void StartClosing();
  void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

 signals:
  // After each activation reaction that leaves the window open.
  void activated();
  // Ctrl+Shift+S: save the depot under another name.
  void saveAsRequested();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnLayoutChanged() override;
  // The layout as last seen, to tell which box or page has just been shown.
  struct SeenLayout {
    karbex::Page page = karbex::Page::Title;
    std::array<karbex::StageBoxState, karbex::kAllStages.size()> boxes{};
    bool exportBox = false;
  };
  SeenLayout Seen() const;
  void NoteShown(const SeenLayout& before, const SeenLayout& now);
  void PlaceFocus();
  void BuildPages();
  void OnActivated();
  QTimer* AddTimer(const char* name, int intervalMs);
  QShortcut* AddShortcut(const QKeySequence& keys, QAbstractButton* button);
  template <typename F>
  void Guard(F&& operation);

  karbex::Workbench& wb_;
  karbex::ui::TitleBar* titleBar_;
  QStackedWidget* pages_;
  karbex::ui::TitlePage* titlePage_;
  PageSet pageSet_{};
  QTimer* titleRevealTimer_;
  QTimer* autoAdvanceTimer_;
  QTimer* lightsOutTimer_;
  QTimer* closeTimer_;
  std::function<TForm2&()> methodsDialog_;
  std::vector<QPointer<QWidget>> forms_;  // the program's other windows
  bool closing_ = false;
  std::function<bool()> closeGuard_;
  QPointer<QWidget> lastActiveForm_;  // of this window and its non-modal dialogs
  SeenLayout seen_;
  QPointer<QWidget> focusTarget_;  // the box just shown; null: the page shown
  bool focusPending_ = false;
  bool pagesBuilt_ = false;
  bool pagesQueued_ = false;
  std::vector<std::function<void(const PageSet&)>> pagesUsers_;
};
