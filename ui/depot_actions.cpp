#include "ui/depot_actions.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include "flow/depot_file.h"
#include "flow/workbench.h"
#include "ui/error_boundary.h"
#include "ui/tform1.h"

namespace karbex::ui {

namespace {

constexpr char kFilter[] = "Исходные данные гаража (*.karbex *.json)";

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

DepotActions::DepotActions(Workbench& wb, QWidget& window, QObject* parent)
    : QObject(parent), wb_(wb), window_(window), lastFolder_(QDir::currentPath()) {
  chooser_ = [this](DepotDialog dialog, const QString& folder) {
    // Qt's own dialog: the same on every desktop, and it needs no desktop portal.
    const QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    const QString filter = QString::fromUtf8(kFilter);
    if (dialog == DepotDialog::Open)
      return QFileDialog::getOpenFileName(&window_, QStringLiteral("Открыть исходные данные"),
                                          folder, filter, nullptr, options);
    return QFileDialog::getSaveFileName(&window_, QStringLiteral("Сохранить исходные данные"),
                                        folder, filter, nullptr, options);
  };
}

QString DepotActions::Choose(DepotDialog dialog) {
  QString path = chooser_(dialog, lastFolder_);
  if (path.isEmpty()) return path;
  // A name typed without its suffix gets the depot files' own.
  if (dialog == DepotDialog::Save && QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".karbex");
  lastFolder_ = QFileInfo(path).absolutePath();
  return path;
}

void DepotActions::Save() {
  if (const QString path = Choose(DepotDialog::Save); !path.isEmpty()) SaveTo(path);
}

void DepotActions::Open() {
  if (const QString path = Choose(DepotDialog::Open); !path.isEmpty()) OpenFrom(path);
}

bool DepotActions::SaveTo(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
  return Guarded(wb_.Messages(), [&] { SaveDepotFile(wb_, LocalPath(path)); });
}

bool DepotActions::OpenFrom(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
  DepotReplay replay;
  // The replay runs on a Workbench of its own: a file that fails leaves this one untouched.
  if (!Guarded(wb_.Messages(),
               [&] { replay = OpenDepotFile(LocalPath(path), wb_.Sheet().DecimalSeparator()); }))
    return false;
  if (!Guarded(wb_.Messages(), [&] {
        wb_.AdoptState(*replay.bench);
        ShowStagePage();
      }))
    return false;
  // The page may be the one shown before, with other radio buttons checked: the focus must not
  // stay on one that is no longer the choice (the next Space would pick it again).
  if (auto* form = qobject_cast<TForm1*>(&window_)) form->FocusShownPage();
  for (const RecordedMessage& message : replay.messages)
    if (!Guarded(wb_.Messages(), [&] { wb_.Messages().Show(message.kind, message.text); })) break;
  return true;
}

// The page of the first stage still open, or the summary when every stage is confirmed.
void DepotActions::ShowStagePage() {
  Page target = Page::Summary;
  for (Stage stage : kAllStages) {
    if (wb_.Box(stage).visible && !wb_.Box(stage).silver) {
      target = stage == Stage::Fuel      ? Page::Fuel
               : stage == Stage::Summary ? Page::Summary
                                         : Page::Counts;
      break;
    }
  }
  if (!wb_.Nav().controlsVisible) wb_.ReturnToSummary();
  while (wb_.Nav().page < target) wb_.Forward();
  while (wb_.Nav().page > target) wb_.Back();
}

}  // namespace karbex::ui
