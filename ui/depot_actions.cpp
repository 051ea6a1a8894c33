#include "ui/depot_actions.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeView>
#include <QUrl>
#include <QWidget>

#include "export/template_paths.h"
#include "flow/depot_file.h"
#include "flow/output_target.h"
#include "ui/application.h"
#include "ui/error_boundary.h"
#include "ui/qt_messenger.h"
#include "ui/tform1.h"
#include "ui/title_bar.h"

namespace karbex::ui {

namespace {

constexpr char kFilter[] = "Исходные данные гаража (*.karbex *.json)";
constexpr char kSuffix[] = "karbex";
constexpr int kRecentCount = 8;
// The user's own settings file: ~/.config/karbex/karbex.conf.
constexpr char kLastFolderKey[] = "DepotFiles/LastFolder";
constexpr char kRecentKey[] = "DepotFiles/Recent";

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QSettings Settings() { return QSettings(QStringLiteral("karbex"), QStringLiteral("karbex")); }

// Qt's own dialog (the same on every desktop, no portal needed), wide enough that no column is
// cut; the question about an existing file is ours, titled like every box of the program.
QString AskForFile(QWidget* window, DepotDialog kind, const QString& folder,
                   const QStringList& recent) {
  const bool open = kind == DepotDialog::Open;
  QFileDialog dialog(window,
                     open ? QStringLiteral("Открыть исходные данные")
                          : QStringLiteral("Сохранить исходные данные"),
                     folder, QString::fromUtf8(kFilter));
  dialog.setObjectName(QStringLiteral("DepotFileDialog"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QString::fromLatin1(kSuffix));
  dialog.setViewMode(QFileDialog::Detail);
  if (open && !recent.isEmpty()) {
    // The recent files' folders beside the usual places, the newest file chosen.
    QList<QUrl> places = dialog.sidebarUrls();
    QStringList folders;
    for (const QString& file : recent) {
      const QString f = QFileInfo(file).absolutePath();
      if (!folders.contains(f)) folders.append(f);
    }
    for (const QString& f : folders)
      if (!places.contains(QUrl::fromLocalFile(f))) places.append(QUrl::fromLocalFile(f));
    dialog.setSidebarUrls(places);
    dialog.setHistory(folders);
    if (QFileInfo(recent.front()).absolutePath() == QFileInfo(folder).absoluteFilePath())
      dialog.selectFile(recent.front());
  }
  dialog.resize(760, 460);
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // Without a window manager the focus would stay with the closed dialog's root window.
  window->activateWindow();
  return chosen ? dialog.selectedFiles().front() : QString();
}

// Before anything was saved or opened: the program's own folder where the user made one, else
// the documents folder; never the folder the program happened to be started from.
QString FirstFolder() {
  const QString own = QDir::home().filePath(QStringLiteral("Karbex"));
  if (QFileInfo(own).isDir()) return own;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

}  // namespace

Answer AskQuestion(QWidget* window, const QString& question, bool cancel) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), question,
                  QMessageBox::Yes | QMessageBox::No, window);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
  if (cancel) {
    box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setEscapeButton(QMessageBox::Cancel);
  }
  box.setDefaultButton(QMessageBox::Yes);
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(QtMessenger::MinimumWidthFor(box.windowTitle()), 0,
                                  QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return cancel ? Answer::Cancel : Answer::No;
  }
}

DepotActions::DepotActions(Workbench& wb, QWidget& window, QObject* parent)
    : QObject(parent), wb_(wb), window_(window) {
  chooser_ = [this](DepotDialog dialog, const QString& folder, const QStringList& recent) {
    return AskForFile(&window_, dialog, folder, recent);
  };
  asker_ = [this](const QString& question, bool cancel) {
    return AskQuestion(&window_, question, cancel);
  };
  const QString remembered = Settings().value(QString::fromLatin1(kLastFolderKey)).toString();
  lastFolder_ = !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : FirstFolder();

  saved_ = Current();
  titleTimer_.setSingleShot(true);
  titleTimer_.setInterval(0);
  connect(&titleTimer_, &QTimer::timeout, this, &DepotActions::UpdateTitle);
  wb_.Sheet().AddObserver(this);
  wb_.AddObserver(this);
  // The first activation fills in what a started window holds (the compressed gas density and
  // the fuel results): that is the unchanged state. The details have no observer; coming back
  // from their dialog is an activation.
  window_.installEventFilter(this);
  if (auto* form = qobject_cast<TForm1*>(&window_)) {
    connect(form, &TForm1::activated, this, [this] {
      if (!startTaken_) MarkSaved();
    });
  }
  UpdateTitle();
}

DepotActions::~DepotActions() {
  wb_.Sheet().RemoveObserver(this);
  wb_.RemoveObserver(this);
}

QStringList DepotActions::recentFiles() const {
  return Settings().value(QString::fromLatin1(kRecentKey)).toStringList();
}

DepotActions::Inputs DepotActions::Current() const {
  Inputs inputs;
  inputs.texts.reserve(field::kCount);
  inputs.enabled.reserve(field::kCount);
  for (FieldId id = 0; id < field::kCount; ++id) {
    inputs.texts.push_back(wb_.Sheet().Text(id));
    inputs.enabled.push_back(wb_.Sheet().At(id).enabled);
  }
  for (Stage stage : kAllStages) inputs.boxes[static_cast<std::size_t>(stage)] = wb_.Box(stage);
  inputs.exportBox = wb_.ExportBoxVisible();
  inputs.details = wb_.Sheet().Details();
  return inputs;
}

bool DepotActions::modified() const { return !(Current() == saved_); }

void DepotActions::MarkSaved() {
  saved_ = Current();
  startTaken_ = true;
  UpdateTitle();
}

// "garage.karbex — Karbex 2004", with "*" after the name while the inputs differ from the file;
// before any file "Karbex 2004" (and "Karbex 2004*").
void DepotActions::UpdateTitle() {
  const QString program = QString::fromUtf8(kApplicationTitle);
  const QString mark = modified() ? QStringLiteral("*") : QString();
  window_.setWindowTitle(currentFile_.isEmpty() ? program + mark
                                                : QFileInfo(currentFile_).fileName() + mark +
                                                      QStringLiteral(" — ") + program);
  // The window's own title bar too: the frameless window shows no title of the desktop's.
  if (auto* form = qobject_cast<TForm1*>(&window_))
    form->titleBar()->ShowFile(
        currentFile_.isEmpty() ? QString() : QFileInfo(currentFile_).fileName(), !mark.isEmpty());
}

void DepotActions::OnCellChanged(FieldId) { titleTimer_.start(); }
void DepotActions::OnLayoutChanged() { titleTimer_.start(); }

bool DepotActions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::WindowActivate) titleTimer_.start();
  return QObject::eventFilter(watched, event);
}

void DepotActions::Remember(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  lastFolder_ = QFileInfo(absolute).absolutePath();
  QStringList recent = recentFiles();
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecentCount) recent.removeLast();
  QSettings settings = Settings();
  settings.setValue(QString::fromLatin1(kLastFolderKey), lastFolder_);
  settings.setValue(QString::fromLatin1(kRecentKey), recent);
}

QString DepotActions::Choose(DepotDialog dialog) {
  QString path =
      chooser_(dialog, lastFolder_, dialog == DepotDialog::Open ? recentFiles() : QStringList());
  if (path.isEmpty()) return path;
  if (dialog == DepotDialog::Save) {
    // A name typed without its suffix gets the depot files' own, also one with a dot of its own
    // ("ул. Ленина"); the question about an existing file is asked for the name really written.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QString::fromLatin1(kSuffix), Qt::CaseInsensitive) != 0 &&
        suffix.compare(QStringLiteral("json"), Qt::CaseInsensitive) != 0)
      path += QLatin1Char('.') + QString::fromLatin1(kSuffix);
    if (QFileInfo(path).isFile() && asker_(QStringLiteral("Файл «%1» уже существует. Заменить его?")
                                               .arg(QFileInfo(path).fileName()),
                                           false) != Answer::Yes)
      return QString();
  }
  lastFolder_ = QFileInfo(path).absolutePath();
  return path;
}

void DepotActions::Save() {
  if (currentFile_.isEmpty())
    SaveAs();
  else
    SaveTo(currentFile_);
}

void DepotActions::SaveAs() {
  if (const QString path = Choose(DepotDialog::Save); !path.isEmpty()) SaveTo(path);
}

void DepotActions::Open() {
  if (!ConfirmDiscard()) return;
  if (const QString path = Choose(DepotDialog::Open); !path.isEmpty()) OpenFrom(path);
}

bool DepotActions::SaveTo(const QString& path) {
  if (!Guarded(wb_.Messages(), [&] {
        const std::string local = LocalPath(path);
        // A name (or a link) onto a report template would turn the template into a depot file.
        std::vector<KeptFile> kept;
        for (const TemplateFile& t : ProgramTemplateFiles())
          kept.push_back({t.path, "шаблон отчёта"});
        if (const auto problem = OutputTargetProblem(local, kept))
          throw DepotFileError("Не удалось сохранить файл «" + local + "»: " + *problem + ".");
        SaveDepotFile(wb_, local);
      }))
    return false;
  currentFile_ = QFileInfo(path).absoluteFilePath();
  Remember(path);
  MarkSaved();
  emit saved(currentFile_);
  return true;
}

bool DepotActions::OpenFrom(const QString& path) {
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
  currentFile_ = QFileInfo(path).absoluteFilePath();
  Remember(path);
  MarkSaved();
  // The page may be the one shown before, with other radio buttons checked: the focus must not
  // stay on one that is no longer the choice (the next Space would pick it again).
  if (auto* form = qobject_cast<TForm1*>(&window_)) form->FocusShownPage();
  for (const RecordedMessage& message : replay.messages)
    if (!Guarded(wb_.Messages(), [&] { wb_.Messages().Show(message.kind, message.text); })) break;
  return true;
}

bool DepotActions::ConfirmDiscard() {
  if (!modified()) return true;
  const QString question =
      currentFile_.isEmpty()
          ? QStringLiteral("Сохранить изменения в исходных данных?")
          : QStringLiteral("Сохранить изменения в «%1»?").arg(QFileInfo(currentFile_).fileName());
  switch (asker_(question, true)) {
    case Answer::Yes:
      Save();
      return !modified();
    case Answer::No:
      return true;
    case Answer::Cancel:
      return false;
  }
  return false;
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
