// Set-up of the Qt application shared by the program and the window tests.
#pragma once

#include <QFont>
#include <QPalette>
#include <QString>
#include <Qt>
#include <string>
#include <vector>

class QApplication;
class QWidget;

namespace karbex::ui {

// Titles every message box and the task-bar button.
inline constexpr char kApplicationTitle[] = "Karbex 2004";

// A dialog of the program that is a window of its own: a fixed frame with a title and a close
// box, and no transient parent, so the window manager stacks it like any window instead of
// keeping it above the main window.
inline constexpr Qt::WindowFlags kOwnWindowFlags = Qt::Window | Qt::CustomizeWindowHint |
                                                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                   Qt::MSWindowsFixedSizeDialogHint;

// Before the QApplication exists (and starts reading the font configuration in parallel): the
// desktop's scale factor is taken as it is (1.25, 1.5, ...),
// so the whole pixel layout scales with the text and the font check measures as at 100 %. Only
// text enlarged without the windows (a font DPI with scaling off) still trips that check.
void PrepareApplication();

// Registers the pictures; the resources live in a static library, so they need a call.
void InitResources();

// After the QApplication exists and before any window is built: names, style, palette and the
// window font.
void ConfigureApplication(QApplication& app);

// The program's icon for every window and the task bar; decoded after the main window's first
// paint, which does not need it.
void ShowWindowIcon();

// The palette of every window and dialog of the program, whatever the desktop's theme: Fusion's
// own light one, with every colour of every group set.
QPalette WindowPalette();

// The place of this window among the program's windows of this user that are running: the
// first free slot 0..9, each held by a lock file in `folder` until the process ends (a dead
// program's lock is taken over). -1 when none can be taken.
int TakeWindowSlot(const QString& folder);

// Moves a window `slot` steps of 32 pixels right and down from where it stands, so that a second
// program's window does not open exactly over the first.
void MoveToSlot(QWidget& window, int slot);

// Empty when Qt is given what it needs to find a display (a platform, DISPLAY, WAYLAND_DISPLAY,
// -platform or -display among `args`); else the reason the window cannot open, in Russian.
std::string MissingDisplay(const std::vector<std::string>& args);

// While the QApplication is constructed: Qt ends a program whose display it cannot reach with an
// English hint and an abort; this says in Russian what is missing and exits with 2 instead.
// Qt's warnings of that time are held back and passed on once the display is reached.
class DisplayGuard {
 public:
  DisplayGuard();
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

// Adds the window font from the resources to the application's fonts; false when it cannot.
bool LoadWindowFont();

// The font the pixel layout of every window was made for, at 96 dots per inch.
QFont WindowFont();

}  // namespace karbex::ui
