// The title bar's "Сохранить" and "Открыть": the window's inputs kept in a depot file (.karbex)
// and read back through the stage flow. The window's title names the depot file and marks inputs
// changed since it was saved or opened; the last folder and the recent files are remembered
// between runs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "flow/workbench.h"
#include "worksheet/worksheet.h"

class QWidget;

namespace karbex::ui {

enum class DepotDialog { Save, Open };
enum class Answer { Yes, No, Cancel };

// The program's question box with Да and Нет (and Отмена when `cancel`), centred on `window`.
Answer AskQuestion(QWidget* window, const QString& question, bool cancel);

class DepotActions : public QObject, private CellObserver, private WorkbenchObserver {
  Q_OBJECT
 public:
  // The file the user picks in a dialog starting in `folder` (for Open, `recent` are the files
  // used last, newest first); empty when they cancel.
  using Chooser =
      std::function<QString(DepotDialog dialog, const QString& folder, const QStringList& recent)>;
  // A question with Да and Нет (and Отмена when `cancel`).
  using Asker = std::function<Answer(const QString& question, bool cancel)>;

  // Messages go through the Workbench's messenger; the dialogs are centred on `window`, whose
  // title this sets.
  DepotActions(Workbench& wb, QWidget& window, QObject* parent = nullptr);
  ~DepotActions() override;

  // Replace Qt's file dialog and question box (the tests answer so).
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  void SetAsker(Asker asker) { asker_ = std::move(asker); }
  // Where the next dialog starts: the folder of the last file saved or opened, also in an
  // earlier run; before any, ~/Karbex when it exists, else the user's documents folder.
  const QString& lastFolder() const { return lastFolder_; }
  // The depot files saved or opened last, newest first, also in earlier runs.
  QStringList recentFiles() const;
  // The file saved or opened last in this window; empty before.
  const QString& currentFile() const { return currentFile_; }
  // Whether the inputs changed since they were saved or opened (or since the start).
  bool modified() const;

  void Save();    // to the current file; asks for one when there is none
  void SaveAs();  // asks for a file, then SaveTo
  void Open();    // asks about unsaved changes and for a file, then OpenFrom
  // Writes the window's inputs; a failure is shown and leaves any old file as it was.
  bool SaveTo(const QString& path);
  // Replays the file into a Workbench of its own and, when that succeeds, makes it the
  // window's; then shows each message the replay raised, once. A file that cannot be read
  // shows one error box and leaves the window as it was.
  bool OpenFrom(const QString& path);
  // Before the window closes or another file replaces its inputs: with changed inputs, asks
  // whether to save them. False when the user cancels or the save failed: the inputs stay.
  bool ConfirmDiscard();
  // The details are no cells: their dialog tells when one was typed.
  void DetailsEdited() { titleTimer_.start(); }

 signals:
  // A depot file was written (its absolute path).
  void saved(const QString& path);

 private:
  // What a depot file keeps and the window shows of it: every cell, the stage boxes, the export
  // box and the details.
  struct Inputs {
    std::vector<std::string> texts;
    std::vector<bool> enabled;
    std::array<StageBoxState, kAllStages.size()> boxes{};
    bool exportBox = false;
    DepotDetails details;
    bool operator==(const Inputs&) const = default;
  };
  Inputs Current() const;
  void MarkSaved();
  void UpdateTitle();
  void Remember(const QString& path);
  QString Choose(DepotDialog dialog);
  void ShowStagePage();
  void OnCellChanged(FieldId id) override;
  void OnLayoutChanged() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  Workbench& wb_;
  QWidget& window_;
  Chooser chooser_;
  Asker asker_;
  QString lastFolder_;
  QString currentFile_;
  Inputs saved_;
  bool startTaken_ = false;  // saved_ holds the window after its first activation
  QTimer titleTimer_;        // one title update after a burst of changes
};

}  // namespace karbex::ui
