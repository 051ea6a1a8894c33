// The enterprise dialog "Предприятие": an enterprise file (.karbex-enterprise) as one piece of
// work. Its details and payment terms, the table of its depots (each replayed on worker threads
// as karbex-cli does), the enterprise's totals and payment, the chart, and its report and
// workbook made by karbex-cli in a child process, so the window answers all the time.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/messenger.h"
#include "paperwork/enterprise_depots.h"
#include "paperwork/enterprise_file.h"
#include "ui/depot_actions.h"

namespace karbex::ui {
class EnterpriseChart;
}

enum class EnterpriseDialog { Open, Save, AddDepots, Report, Inventory };

class TForm5 : public QDialog {
  Q_OBJECT
 public:
  // The files the user picks in a dialog starting in `folder` (several only for AddDepots);
  // empty when they cancel.
  using Chooser = std::function<QStringList(EnterpriseDialog dialog, const QString& folder)>;
  using Asker = karbex::ui::DepotActions::Asker;

  TForm5(karbex::Messenger& messenger, char decimalSeparator, QWidget* parent = nullptr);
  ~TForm5() override;

  // Replace Qt's dialogs, karbex-cli and the opening of a report (the tests do).
  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  void SetAsker(Asker asker) { asker_ = std::move(asker); }
  void SetCliProgram(const QString& path) { cli_ = path; }
  void SetDocumentOpener(std::function<void(const QString&)> open) { opener_ = std::move(open); }

  // Shows the dialog or brings it to the front.
  void ShowEnterprise();

  bool OpenFrom(const QString& path);
  bool SaveTo(const QString& path);
  void Open();
  void Save();
  void SaveAs();
  void AddDepots(const QStringList& paths);
  void Add();
  void RemoveSelected();
  void MoveSelected(int delta);
  void OpenSelectedInWindow();
  void MakeReport();
  void MakeInventory();
  // With unsaved changes, asks whether to save them; false keeps the dialog.
  bool ConfirmClose();

  const QString& currentFile() const { return currentFile_; }
  bool modified() const;
  bool replaying() const { return pending_ > 0; }
  bool childRunning() const { return child_ != nullptr; }
  karbex::Enterprise enterprise() const;
  const std::vector<std::optional<karbex::EnterpriseDepot>>& results() const { return results_; }

  QTableWidget* depotTable() const { return table_; }
  QTableWidget* totalsTable() const { return totals_; }
  QLabel* paymentLabel() const { return payment_; }
  QLabel* noteLabel() const { return note_; }
  QProgressBar* progressBar() const { return progress_; }
  karbex::ui::EnterpriseChart* chart() const { return chart_; }
  QCheckBox* logarithmicBox() const { return logarithmic_; }
  QLineEdit* nameEdit() const { return name_; }
  QPushButton* closeButton() const { return close_; }
  QSpinBox* yearBox() const { return year_; }
  QComboBox* categoryBox() const { return category_; }

 public slots:
  // A depot file was saved (in the main window): its rows are replayed again.
  void DepotSaved(const QString& path);

 signals:
  // Every replay asked for has its row.
  void replaysFinished();
  // "Открыть в окне": the main window opens the file.
  void openDepotRequested(const QString& path);
  // A report or workbook child ended; `ok` when every output was written.
  void childFinished(bool ok);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Escape: the same question as the close box.
  void reject() override;

 private:
  struct Job {
    std::uint64_t ticket;
    std::filesystem::path path;
  };
  void BuildLayout();
  void Replay(std::size_t row);
  void TakeResult(std::uint64_t ticket, karbex::EnterpriseDepot result);
  void ShowRow(int row);
  void ShowTotals();
  void UpdateTitle();
  void SetEnterprise(const karbex::Enterprise& e);
  void MarkSaved();
  QStringList Choose(EnterpriseDialog dialog);
  // Runs karbex-cli with `args` for each output in turn; then `done`.
  void RunChildren(std::vector<QStringList> runs, std::function<void()> done);
  std::string TemporaryEnterprise(const karbex::Enterprise& e, int index);
  void SetBusy(bool busy);
  void WorkerLoop();

  karbex::Messenger& messenger_;
  char separator_;
  Chooser chooser_;
  Asker asker_;
  QString cli_;
  std::function<void(const QString&)> opener_;
  QString currentFile_;
  QString lastFolder_;
  karbex::Enterprise saved_;
  std::vector<std::filesystem::path> depots_;
  std::vector<std::uint64_t> tickets_;
  std::vector<std::optional<karbex::EnterpriseDepot>> results_;
  std::uint64_t nextTicket_ = 1;
  int pending_ = 0;
  int asked_ = 0;              // replays asked for since the bar was last full
  bool revertOnShow_ = false;  // changes dropped at a close: the file's state comes back

  QLineEdit* name_;
  QLineEdit* inn_;
  QLineEdit* address_;
  QSpinBox* year_;
  QComboBox* category_;
  QCheckBox* protected_;
  QComboBox* template_;
  QLineEdit* applicationNumber_;
  QTableWidget* table_;
  QTableWidget* totals_;
  QLabel* payment_;
  QLabel* note_;
  QLabel* status_;
  QProgressBar* progress_;
  karbex::ui::EnterpriseChart* chart_;
  QCheckBox* logarithmic_;
  std::vector<QPushButton*> actionButtons_;
  QPushButton* close_ = nullptr;
  QTimer totalsTimer_;
  QTimer titleTimer_;

  std::unique_ptr<QTemporaryDir> scratch_;
  QProcess* child_ = nullptr;
  QTimer childDeadline_;

  // The worker threads and their queue; results come back as queued calls.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
