// The title bar's "Сохранить" and "Открыть": the window's inputs kept in a depot file (.karbex)
// and read back through the stage flow.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace karbex {
class Workbench;
}

namespace karbex::ui {

enum class DepotDialog { Save, Open };

class DepotActions : public QObject {
  Q_OBJECT
 public:
  // The file the user picks in a dialog starting in `folder`; empty when they cancel.
  using Chooser = std::function<QString(DepotDialog dialog, const QString& folder)>;

  // Messages go through the Workbench's messenger; the dialogs are centred on `window`.
  DepotActions(Workbench& wb, QWidget& window, QObject* parent = nullptr);

  // Replaces Qt's file dialog (the tests pick their files so).
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Where the next dialog starts: the folder of the last file saved or opened. It is not kept
  // between runs: the program stores nothing of its own.
  const QString& lastFolder() const { return lastFolder_; }

  void Save();  // asks for a file, then SaveTo
  void Open();  // asks for a file, then OpenFrom
  // Writes the window's inputs; a failure is shown and leaves any old file as it was.
  bool SaveTo(const QString& path);
  // Replays the file into a Workbench of its own and, when that succeeds, makes it the
  // window's; then shows each message the replay raised, once. A file that cannot be read
  // shows one error box and leaves the window's inputs as they were.
  bool OpenFrom(const QString& path);

 private:
  QString Choose(DepotDialog dialog);
  void ShowStagePage();

  Workbench& wb_;
  QWidget& window_;
  Chooser chooser_;
  QString lastFolder_;
};

}  // namespace karbex::ui
