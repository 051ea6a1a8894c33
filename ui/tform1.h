// The main window: frameless, fixed 702 x 505, black, with its own title bar over the page
// container. It owns the Workbench (the Worksheet and its flow) and binds the navigation to it.
#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "flow/workbench.h"
#include "ui/pages/pages.h"

class TForm2;

namespace karbex::ui {
class TitleBar;
class TitlePage;
}  // namespace karbex::ui

class TForm1 : public QWidget, private karbex::WorkbenchObserver {
  Q_OBJECT
 public:
  TForm1(karbex::Messenger& messenger, char decimalSeparator, QWidget* parent = nullptr);
  ~TForm1() override;

  karbex::Workbench& workbench() { return *workbench_; }
  karbex::Messenger& messenger() { return messenger_; }
  karbex::ui::TitleBar* titleBar() const { return titleBar_; }
  karbex::ui::TitlePage* titlePage() const { return titlePage_; }
  QStackedWidget* pages() const { return pages_; }
  // Pages 1 to 10 are built right after the first paint, or earlier when something needs them.
  const PageSet& pageSet();
  bool pagesBuilt() const { return pagesBuilt_; }
  // Runs `use` once the pages exist (at once when they already do).
  void WhenPagesBuilt(std::function<void(const PageSet&)> use);

  // The dialog the methods button shows; created after this window.
  void SetMethodsDialog(TForm2* dialog) { methodsDialog_ = dialog; }

  // Close button and Выход: the title page lights up, goes dark after a second, and the
  // window closes a second later.
  void StartClosing();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnLayoutChanged() override;
  void BuildPages();
  void OnActivated();
  QTimer* AddTimer(const char* name, int intervalMs);
  template <typename F>
  void Guard(F&& operation);

  karbex::Messenger& messenger_;
  std::unique_ptr<karbex::Workbench> workbench_;
  karbex::ui::TitleBar* titleBar_;
  QStackedWidget* pages_;
  karbex::ui::TitlePage* titlePage_;
  PageSet pageSet_{};
  QTimer* titleRevealTimer_;
  QTimer* autoAdvanceTimer_;
  QTimer* lightsOutTimer_;
  QTimer* closeTimer_;
  TForm2* methodsDialog_ = nullptr;
  bool closing_ = false;
  QPointer<QWidget> lastActiveForm_;  // of this window and its non-modal dialogs
  bool pagesBuilt_ = false;
  bool pagesQueued_ = false;
  std::vector<std::function<void(const PageSet&)>> pagesUsers_;
};
