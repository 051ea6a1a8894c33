// What every window test needs: the offscreen platform (set by ui_test_main.cpp), a Messenger
// that records instead of blocking, a watchdog that fails the test on any modal dialog that is
// left to block, and the program's real windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPalette>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/messenger.h"
#include "flow/workbench.h"
#include "tests/support/recording_messenger.h"
#include "ui/program.h"

namespace karbex::test {

// The application's palette as the desktop's theme gave it, before the program pinned its own
// (ui_test_main.cpp).
QPalette& DesktopPalette();

// Any modal dialog found while the event loop runs is a box that escaped the Messenger: the
// watchdog fails the test and closes it, so the test cannot hang.
class ModalWatchdog {
 public:
  ModalWatchdog() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !enabled_) return;
      const auto* box = qobject_cast<QMessageBox*>(modal);
      ADD_FAILURE() << "unexpected modal dialog \"" << modal->windowTitle().toStdString() << "\""
                    << (box ? ": " + box->text().toStdString() : std::string());
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    });
    timer_.start();
  }
  // For a test that expects a real box and closes it itself.
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  QTimer timer_;
  bool enabled_ = true;
};

// Runs the timer's tick now instead of waiting for it.
inline void Fire(QTimer* timer) {
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

inline void ProcessEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The program's windows, built as start-up builds them, on a comma locale. As at start-up,
// pages 1 to 10 appear after the main window's first paint (ShowMainWindow), each page's cells
// when it is first shown, and each dialog when first asked for; a test that works on the pages
// without showing them asks for them all with Form1().pageSet().
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts as a first run: no folder or file remembered.
    QSettings(QStringLiteral("karbex"), QStringLiteral("karbex")).clear();
    program_ = std::make_unique<ui::Program>(messenger_, ',', MakeProcessor());
  }
  void TearDown() override {
    program_.reset();
    ProcessEvents();
  }

  // Export tests inject a fake word processor here.
  virtual std::unique_ptr<WordProcessor> MakeProcessor() { return nullptr; }

  TForm1& Form1() { return program_->form1(); }
  TForm2& Form2() { return program_->form2(); }
  TForm3& Form3() { return program_->form3(); }
  TForm4& Form4() { return program_->form4(); }
  Workbench& Bench() { return Form1().workbench(); }
  Worksheet& Sheet() { return Bench().Sheet(); }

  // Shows the main window and lets its first activation run.
  void ShowMainWindow() {
    Form1().show();
    ASSERT_TRUE(MakeActive(Form1()));
    // The pages come in a tick after the first paint, which a slow run may not have had yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form1().pagesBuilt(); }));
  }

  // Gives the window the focus and waits until the application has it as its active window
  // (QWindow::isActive also counts a dialog whose parent is active, so it cannot tell).
  static bool MakeActive(QWidget& window) {
    window.activateWindow();
    const bool active = QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
    ProcessEvents();
    return active;
  }

  template <typename T = QWidget>
  T* Find(const char* name) {
    return Form1().findChild<T*>(QString::fromLatin1(name));
  }
  QTimer* Timer(const char* name) { return Find<QTimer>(name); }

  RecordingMessenger messenger_;
  ModalWatchdog watchdog_;
  std::unique_ptr<ui::Program> program_;
};

}  // namespace karbex::test
