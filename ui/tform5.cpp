#include "ui/tform5.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <ctime>

#include "export/template_paths.h"
#include "flow/output_target.h"
#include "paperwork/fee_table.h"
#include "ui/application.h"
#include "ui/enterprise_chart.h"
#include "ui/error_boundary.h"
#include "worksheet/number_text.h"
#include "worksheet/summary_rows.h"

using karbex::Detail;
using karbex::EmissionCategory;
using karbex::Enterprise;
using karbex::EnterpriseDepot;

namespace {

constexpr int kFixedColumns = 5;  // №, source, depot, file, state
constexpr int kTotalColumn = kFixedColumns + static_cast<int>(karbex::kSummaryRows);
// Reports and workbooks are made by karbex-cli, whose own deadlines bound each call into
// LibreOffice; this only ends a child that stopped answering altogether.
constexpr int kChildDeadlineMs = 15 * 60 * 1000;
constexpr int kDepotsPerReport = 5;

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString FromLocal(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
QString Utf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr EmissionCategory kCategories[] = {
    EmissionCategory::Permitted, EmissionCategory::TemporarilyPermitted, EmissionCategory::Excess};

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local.tm_year + 1900;
}

QString Suffixed(QString path, const QStringList& suffixes) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (!suffixes.contains(suffix)) path += QLatin1Char('.') + suffixes.front();
  return path;
}

// "report.odt" as "report-2.odt": the k-th of several reports.
QString Numbered(const QString& path, int k) {
  const QFileInfo info(path);
  return info.dir().filePath(
      QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(k).arg(info.suffix()));
}

QStringList AskForFiles(QWidget* parent, EnterpriseDialog dialog, const QString& folder) {
  QFileDialog box(parent);
  box.setDirectory(folder);
  box.setOption(QFileDialog::DontUseNativeDialog);
  switch (dialog) {
    case EnterpriseDialog::Open:
      box.setWindowTitle(QStringLiteral("Открыть предприятие"));
      box.setNameFilters({QStringLiteral("Предприятие Karbex (*.karbex-enterprise)"),
                          QStringLiteral("Все файлы (*)")});
      box.setFileMode(QFileDialog::ExistingFile);
      break;
    case EnterpriseDialog::Save:
      box.setWindowTitle(QStringLiteral("Сохранить предприятие"));
      box.setNameFilter(QStringLiteral("Предприятие Karbex (*.karbex-enterprise)"));
      box.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case EnterpriseDialog::AddDepots:
      box.setWindowTitle(QStringLiteral("Добавить депо"));
      box.setNameFilters({QStringLiteral("Исходные данные Karbex (*.karbex *.json)"),
                          QStringLiteral("Все файлы (*)")});
      box.setFileMode(QFileDialog::ExistingFiles);
      break;
    case EnterpriseDialog::Report:
      box.setWindowTitle(QStringLiteral("Сохранить отчёт"));
      box.setNameFilter(QStringLiteral("Отчёт (*.odt *.fodt *.doc *.docx *.pdf)"));
      box.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case EnterpriseDialog::Inventory:
      box.setWindowTitle(QStringLiteral("Сохранить инвентаризацию"));
      box.setNameFilters(
          {QStringLiteral("Книга Excel (*.xlsx)"), QStringLiteral("Книга OpenDocument (*.ods)")});
      box.setAcceptMode(QFileDialog::AcceptSave);
      break;
  }
  box.resize(760, 460);
  if (box.exec() != QDialog::Accepted) return {};
  return box.selectedFiles();
}

// karbex-cli beside the program, or in the build tree's cli/ beside ui/.
QString FindCli() {
  const QDir here(QCoreApplication::applicationDirPath());
  for (const QString& candidate : {here.filePath(QStringLiteral("karbex-cli")),
                                   here.filePath(QStringLiteral("../cli/karbex-cli"))}) {
    if (QFileInfo(candidate).isExecutable()) return QFileInfo(candidate).absoluteFilePath();
  }
  return QStringLiteral("karbex-cli");
}

}  // namespace

TForm5::TForm5(karbex::Messenger& messenger, char decimalSeparator, QWidget* parent)
    : QDialog(parent), messenger_(messenger), separator_(decimalSeparator), cli_(FindCli()) {
  setObjectName(QStringLiteral("TForm5"));
  setWindowTitle(QStringLiteral("Предприятие"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  chooser_ = [this](EnterpriseDialog dialog, const QString& folder) {
    return AskForFiles(this, dialog, folder);
  };
  asker_ = [this](const QString& question, bool cancel) {
    return karbex::ui::AskQuestion(this, question, cancel);
  };
  opener_ = [](const QString& path) {
    QProcess::startDetached(QStringLiteral("soffice"), {QStringLiteral("--writer"), path});
  };
  lastFolder_ = QDir::homePath();
  BuildLayout();
  totalsTimer_.setSingleShot(true);
  totalsTimer_.setInterval(40);
  connect(&totalsTimer_, &QTimer::timeout, this, &TForm5::ShowTotals);
  titleTimer_.setSingleShot(true);
  titleTimer_.setInterval(0);
  connect(&titleTimer_, &QTimer::timeout, this, &TForm5::UpdateTitle);
  childDeadline_.setSingleShot(true);
  childDeadline_.setInterval(kChildDeadlineMs);
  connect(&childDeadline_, &QTimer::timeout, this, [this] {
    if (child_ != nullptr) child_->kill();
  });
  MarkSaved();
  ShowTotals();
}

TForm5::~TForm5() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  if (child_ != nullptr) {
    child_->disconnect(this);
    child_->kill();
    child_->waitForFinished(5000);
  }
}

void TForm5::BuildLayout() {
  auto* layout = new QVBoxLayout(this);

  auto* details = new QGridLayout;
  const auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("EnterpriseName"));
  inn_ = new QLineEdit(this);
  inn_->setObjectName(QStringLiteral("EnterpriseInn"));
  address_ = new QLineEdit(this);
  address_->setObjectName(QStringLiteral("EnterpriseAddress"));
  year_ = new QSpinBox(this);
  year_->setObjectName(QStringLiteral("Year"));
  year_->setRange(1989, 2200);
  year_->setSpecialValueText(QStringLiteral("текущий"));
  year_->setValue(1989);
  category_ = new QComboBox(this);
  category_->setObjectName(QStringLiteral("Category"));
  for (EmissionCategory c : kCategories) category_->addItem(Utf8(karbex::CategoryCaption(c)));
  protected_ = new QCheckBox(QStringLiteral("Особо охраняемая территория"), this);
  protected_->setObjectName(QStringLiteral("ProtectedArea"));
  template_ = new QComboBox(this);
  template_->setObjectName(QStringLiteral("TemplateChoice"));
  template_->addItem(QStringLiteral("по числу депо"));
  for (int n = 1; n <= 5; ++n) template_->addItem(Utf8(karbex::TemplateCaption(n)));
  applicationNumber_ = new QLineEdit(this);
  applicationNumber_->setObjectName(QStringLiteral("ApplicationNumber"));
  applicationNumber_->setMaximumWidth(80);
  details->addWidget(label(QStringLiteral("&Предприятие:"), name_), 0, 0);
  details->addWidget(name_, 0, 1, 1, 3);
  details->addWidget(label(QStringLiteral("ИНН:"), inn_), 0, 4);
  details->addWidget(inn_, 0, 5);
  details->addWidget(label(QStringLiteral("Адрес:"), address_), 1, 0);
  details->addWidget(address_, 1, 1, 1, 5);
  details->addWidget(label(QStringLiteral("Год платы:"), year_), 2, 0);
  details->addWidget(year_, 2, 1);
  details->addWidget(label(QStringLiteral("Категория выбросов:"), category_), 2, 2);
  details->addWidget(category_, 2, 3);
  details->addWidget(protected_, 2, 4, 1, 2);
  details->addWidget(label(QStringLiteral("Шаблон:"), template_), 3, 0);
  details->addWidget(template_, 3, 1);
  details->addWidget(label(QStringLiteral("Номер приложения:"), applicationNumber_), 3, 2);
  details->addWidget(applicationNumber_, 3, 3);
  details->setColumnStretch(3, 1);
  details->setColumnStretch(5, 1);
  layout->addLayout(details);
  for (QLineEdit* e : {name_, inn_, address_, applicationNumber_})
    connect(e, &QLineEdit::textEdited, &titleTimer_, qOverload<>(&QTimer::start));
  connect(year_, &QSpinBox::valueChanged, this, [this] {
    titleTimer_.start();
    totalsTimer_.start();
  });
  connect(category_, &QComboBox::currentIndexChanged, this, [this] {
    titleTimer_.start();
    totalsTimer_.start();
  });
  connect(protected_, &QCheckBox::toggled, this, [this] {
    titleTimer_.start();
    totalsTimer_.start();
  });
  connect(template_, &QComboBox::currentIndexChanged, &titleTimer_, qOverload<>(&QTimer::start));
  connect(name_, &QLineEdit::textEdited, &totalsTimer_, qOverload<>(&QTimer::start));
  connect(inn_, &QLineEdit::textEdited, &totalsTimer_, qOverload<>(&QTimer::start));

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& text, const char* name, const QString& hint, auto slot) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    actionButtons_.push_back(b);
    return b;
  };
  button(QStringLiteral("Открыть…"), "OpenEnterpriseButton",
         QStringLiteral("Открыть файл предприятия (Ctrl+O)"), [this] { Open(); });
  button(QStringLiteral("Сохранить"), "SaveEnterpriseButton",
         QStringLiteral("Сохранить файл предприятия (Ctrl+S; под другим именем: Ctrl+Shift+S)"),
         [this] { Save(); });
  buttons->addSpacing(12);
  button(QStringLiteral("Добавить…"), "AddDepotsButton",
         QStringLiteral("Добавить файлы депо (Insert)"), [this] { Add(); });
  button(QStringLiteral("Удалить"), "RemoveDepotButton",
         QStringLiteral("Убрать выбранные депо из предприятия (Delete); файлы остаются"),
         [this] { RemoveSelected(); });
  button(QStringLiteral("Вверх"), "MoveUpButton", QStringLiteral("Выше в списке (Alt+↑)"),
         [this] { MoveSelected(-1); });
  button(QStringLiteral("Вниз"), "MoveDownButton", QStringLiteral("Ниже в списке (Alt+↓)"),
         [this] { MoveSelected(1); });
  button(QStringLiteral("Открыть в окне"), "OpenInWindowButton",
         QStringLiteral("Открыть выбранное депо в главном окне (Enter)"),
         [this] { OpenSelectedInWindow(); });
  buttons->addStretch();
  button(QStringLiteral("Отчёт…"), "ReportButton",
         QStringLiteral("Отчёт по всем депо в LibreOffice Writer"), [this] { MakeReport(); });
  button(QStringLiteral("Инвентаризация…"), "InventoryButton",
         QStringLiteral("Книга инвентаризации выбросов (.xlsx или .ods)"),
         [this] { MakeInventory(); });
  buttons->addSpacing(12);
  // Without a window manager the dialog has no close box of its own.
  close_ = button(QStringLiteral("Закрыть"), "CloseEnterpriseButton",
                  QStringLiteral("Закрыть окно предприятия (Esc)"), [this] { reject(); });
  layout->addLayout(buttons);

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("DetailsNote"));
  note_->setWordWrap(true);
  note_->setText(
      QStringLiteral("Сведения о предприятии в некоторых файлах депо отличаются от указанных "
                     "здесь; во всех документах будут указанные здесь."));
  note_->setStyleSheet(QStringLiteral("color: #8a4b00"));
  note_->hide();
  layout->addWidget(note_);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("EnterpriseTabs"));
  table_ = new QTableWidget(0, kTotalColumn + 1, this);
  table_->setObjectName(QStringLiteral("DepotTable"));
  QStringList headers{QStringLiteral("№"), QStringLiteral("Источник"), QStringLiteral("Депо"),
                      QStringLiteral("Файл"), QStringLiteral("Состояние")};
  for (const karbex::SummaryRow& row : karbex::kSummary) headers << Utf8(row.code);
  headers << QStringLiteral("Всего, т/год");
  table_->setHorizontalHeaderLabels(headers);
  for (std::size_t r = 0; r < karbex::kSummaryRows; ++r)
    table_->horizontalHeaderItem(kFixedColumns + static_cast<int>(r))
        ->setToolTip(Utf8(karbex::kSummary[r].name) + QStringLiteral(", т/год"));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_->horizontalHeader()->setDefaultSectionSize(70);
  table_->setColumnWidth(0, 36);
  table_->setColumnWidth(1, 64);
  table_->setColumnWidth(2, 170);
  table_->setColumnWidth(3, 150);
  table_->setColumnWidth(4, 170);
  table_->setColumnWidth(kTotalColumn, 90);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { OpenSelectedInWindow(); });
  for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), table_);
    enter->setContext(Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { OpenSelectedInWindow(); });
  }
  tabs->addTab(table_, QStringLiteral("Депо"));

  auto* totalsPage = new QWidget(this);
  auto* totalsLayout = new QVBoxLayout(totalsPage);
  totals_ = new QTableWidget(static_cast<int>(karbex::kSummaryRows) + 1, 5, totalsPage);
  totals_->setObjectName(QStringLiteral("TotalsTable"));
  totals_->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Наименование"),
                                      QStringLiteral("г/с"), QStringLiteral("т/год"),
                                      QStringLiteral("Плата, руб.")});
  totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  totals_->verticalHeader()->hide();
  totals_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  totals_->setColumnWidth(0, 50);
  totals_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  totalsLayout->addWidget(totals_);
  payment_ = new QLabel(totalsPage);
  payment_->setObjectName(QStringLiteral("PaymentLabel"));
  payment_->setWordWrap(true);
  payment_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  totalsLayout->addWidget(payment_);
  tabs->addTab(totalsPage, QStringLiteral("Итоги и плата"));

  auto* chartPage = new QWidget(this);
  auto* chartLayout = new QVBoxLayout(chartPage);
  chart_ = new karbex::ui::EnterpriseChart(chartPage);
  chartLayout->addWidget(chart_, 1);
  logarithmic_ = new QCheckBox(QStringLiteral("Логарифмическая шкала"), chartPage);
  logarithmic_->setObjectName(QStringLiteral("LogarithmicAxis"));
  connect(logarithmic_, &QCheckBox::toggled, chart_, &karbex::ui::EnterpriseChart::SetLogarithmic);
  chartLayout->addWidget(logarithmic_);
  tabs->addTab(chartPage, QStringLiteral("Диаграмма"));
  layout->addWidget(tabs, 1);

  auto* bottom = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLabel"));
  bottom->addWidget(status_, 1);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ReplayProgress"));
  progress_->setRange(0, 1);
  progress_->setValue(1);
  progress_->setMaximumWidth(240);
  progress_->hide();
  bottom->addWidget(progress_);
  layout->addLayout(bottom);

  const auto shortcut = [this](const QKeySequence& keys, auto slot) {
    auto* s = new QShortcut(keys, this);
    connect(s, &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Open(); });
  shortcut(QKeySequence(Qt::Key_Insert), [this] { Add(); });
  shortcut(QKeySequence(Qt::Key_Delete), [this] { RemoveSelected(); });
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Up), [this] { MoveSelected(-1); });
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Down), [this] { MoveSelected(1); });
  resize(980, 600);
}

void TForm5::ShowEnterprise() {
  if (revertOnShow_) {
    revertOnShow_ = false;
    if (currentFile_.isEmpty() || !OpenFrom(currentFile_)) {
      currentFile_.clear();
      SetEnterprise({});
    }
    MarkSaved();
  }
  if (!isVisible()) {
    if (const QScreen* screen = this->screen())
      move(screen->availableGeometry().center() - rect().center());
    show();
  }
  raise();
  activateWindow();
}

Enterprise TForm5::enterprise() const {
  Enterprise e;
  e.name = name_->text().toStdString();
  e.inn = inn_->text().toStdString();
  e.address = address_->text().toStdString();
  if (year_->value() != year_->minimum()) e.year = year_->value();
  if (category_->currentIndex() > 0) e.category = kCategories[category_->currentIndex()];
  if (protected_->isChecked()) e.protectedArea = true;
  if (template_->currentIndex() > 0) e.templateChoice = template_->currentIndex();
  e.applicationNumber = applicationNumber_->text().toStdString();
  e.depots = depots_;
  return e;
}

void TForm5::SetEnterprise(const Enterprise& e) {
  const QSignalBlocker blockYear(year_), blockCategory(category_), blockProtected(protected_),
      blockTemplate(template_);
  name_->setText(Utf8(e.name));
  inn_->setText(Utf8(e.inn));
  address_->setText(Utf8(e.address));
  year_->setValue(e.year.value_or(year_->minimum()));
  int category = 0;
  for (int i = 0; i < 3; ++i)
    if (e.category == kCategories[i]) category = i;
  category_->setCurrentIndex(category);
  protected_->setChecked(e.protectedArea.value_or(false));
  template_->setCurrentIndex(e.templateChoice.value_or(0));
  applicationNumber_->setText(Utf8(e.applicationNumber));
  {
    std::lock_guard lock(mutex_);
    jobs_.clear();
  }
  pending_ = 0;
  asked_ = 0;
  depots_.clear();
  tickets_.clear();
  results_.clear();
  table_->setRowCount(0);
  // One pass over the table with its repaints held.
  table_->setUpdatesEnabled(false);
  table_->setRowCount(static_cast<int>(e.depots.size()));
  for (const auto& path : e.depots) {
    depots_.push_back(path);
    tickets_.push_back(0);
    results_.emplace_back();
  }
  for (std::size_t row = 0; row < depots_.size(); ++row) Replay(row);
  table_->setUpdatesEnabled(true);
  ShowTotals();
}

bool TForm5::modified() const {
  Enterprise now = enterprise();
  Enterprise before = saved_;
  // A year spelled out the same as "the current one" is the same choice.
  return !(now == before);
}

void TForm5::MarkSaved() {
  saved_ = enterprise();
  UpdateTitle();
}

void TForm5::UpdateTitle() {
  const QString name = currentFile_.isEmpty() ? QStringLiteral("Новое предприятие")
                                              : QFileInfo(currentFile_).fileName();
  setWindowTitle(
      QStringLiteral("Предприятие — %1%2").arg(name, modified() ? QStringLiteral("*") : QString()));
}

QStringList TForm5::Choose(EnterpriseDialog dialog) {
  QStringList paths = chooser_(dialog, lastFolder_);
  if (paths.isEmpty()) return paths;
  const QString suffix =
      QString::fromLatin1(karbex::kEnterpriseSuffix.substr(1).data(),
                          static_cast<qsizetype>(karbex::kEnterpriseSuffix.size() - 1));
  QString& first = paths.front();
  if (dialog == EnterpriseDialog::Save) first = Suffixed(first, {suffix});
  if (dialog == EnterpriseDialog::Report)
    first = Suffixed(first, {QStringLiteral("odt"), QStringLiteral("fodt"), QStringLiteral("doc"),
                             QStringLiteral("docx"), QStringLiteral("pdf")});
  if (dialog == EnterpriseDialog::Inventory)
    first = Suffixed(first, {QStringLiteral("xlsx"), QStringLiteral("ods")});
  const bool saving = dialog == EnterpriseDialog::Save || dialog == EnterpriseDialog::Report ||
                      dialog == EnterpriseDialog::Inventory;
  if (saving && QFileInfo(first).isFile() &&
      asker_(QStringLiteral("Файл «%1» уже существует. Заменить его?")
                 .arg(QFileInfo(first).fileName()),
             false) != karbex::ui::Answer::Yes)
    return {};
  lastFolder_ = QFileInfo(first).absolutePath();
  return paths;
}

void TForm5::Open() {
  if (!ConfirmClose()) return;
  if (const QStringList paths = Choose(EnterpriseDialog::Open); !paths.isEmpty())
    OpenFrom(paths.front());
}

bool TForm5::OpenFrom(const QString& path) {
  revertOnShow_ = false;
  Enterprise e;
  if (!karbex::ui::Guarded(messenger_, [&] {
        const std::string local = Local(path);
        try {
          e = karbex::LoadEnterpriseFile(local);
        } catch (const karbex::EnterpriseFileError& error) {
          // Its text starts with the path, which the lead names.
          std::string cause = error.what();
          if (cause.rfind(local + ": ", 0) == 0) cause.erase(0, local.size() + 2);
          throw std::runtime_error("Не удалось открыть файл «" + local + "»: " + cause);
        }
      }))
    return false;
  currentFile_ = QFileInfo(path).absoluteFilePath();
  lastFolder_ = QFileInfo(path).absolutePath();
  SetEnterprise(e);
  MarkSaved();
  return true;
}

void TForm5::Save() {
  if (currentFile_.isEmpty()) {
    SaveAs();
  } else {
    SaveTo(currentFile_);
  }
}

void TForm5::SaveAs() {
  if (const QStringList paths = Choose(EnterpriseDialog::Save); !paths.isEmpty())
    SaveTo(paths.front());
}

bool TForm5::SaveTo(const QString& path) {
  if (!karbex::ui::Guarded(messenger_, [&] {
        const Enterprise e = enterprise();
        // The texts are checked as a read would check them: a file saved must open again.
        for (const auto& [key, text] : {std::pair{"EnterpriseName", &e.name},
                                        {"EnterpriseInn", &e.inn},
                                        {"EnterpriseAddress", &e.address},
                                        {"ApplicationNumber", &e.applicationNumber}}) {
          try {
            karbex::CheckOutsideText(key, *text);
          } catch (const karbex::EnterpriseFileError& error) {
            throw std::runtime_error("Не удалось сохранить файл «" + Local(path) +
                                     "»: " + error.what());
          }
        }
        // A name (or a link) onto one of its depots or a report template would lose that file.
        std::vector<karbex::KeptFile> kept;
        for (const auto& depot : e.depots) kept.push_back({depot, "файл депо предприятия"});
        for (const karbex::TemplateFile& t : karbex::ProgramTemplateFiles())
          kept.push_back({t.path, "шаблон отчёта"});
        if (const auto problem = karbex::OutputTargetProblem(Local(path), kept))
          throw std::runtime_error("Не удалось сохранить файл «" + Local(path) + "»: " + *problem);
        try {
          karbex::SaveEnterpriseFile(e, Local(path));
        } catch (const karbex::EnterpriseFileError& error) {
          throw std::runtime_error(error.what());
        }
      }))
    return false;
  currentFile_ = QFileInfo(path).absoluteFilePath();
  MarkSaved();
  return true;
}

bool TForm5::ConfirmClose() {
  if (!modified()) return true;
  const QString question =
      currentFile_.isEmpty()
          ? QStringLiteral("Сохранить изменения в предприятии?")
          : QStringLiteral("Сохранить изменения в «%1»?").arg(QFileInfo(currentFile_).fileName());
  switch (asker_(question, true)) {
    case karbex::ui::Answer::Yes:
      Save();
      return !modified();
    case karbex::ui::Answer::No:
      // Dropped: asked once, and what the file holds comes back when the dialog is shown again.
      revertOnShow_ = true;
      saved_ = enterprise();
      return true;
    case karbex::ui::Answer::Cancel:
      return false;
  }
  return false;
}

void TForm5::reject() {
  if (ConfirmClose()) QDialog::reject();
}

void TForm5::closeEvent(QCloseEvent* event) {
  if (!ConfirmClose()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TForm5::Add() { AddDepots(Choose(EnterpriseDialog::AddDepots)); }

void TForm5::AddDepots(const QStringList& paths) {
  if (paths.isEmpty()) return;
  table_->setUpdatesEnabled(false);
  for (const QString& path : paths) {
    const std::size_t row = depots_.size();
    depots_.emplace_back(Local(QFileInfo(path).absoluteFilePath()));
    tickets_.push_back(0);
    results_.emplace_back();
    table_->setRowCount(static_cast<int>(depots_.size()));
    Replay(row);
  }
  table_->setUpdatesEnabled(true);
  table_->selectRow(static_cast<int>(depots_.size()) - 1);
  titleTimer_.start();
  totalsTimer_.start();
}

void TForm5::RemoveSelected() {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) {
    const auto r = static_cast<std::size_t>(row);
    if (!results_[r]) --pending_;
    depots_.erase(depots_.begin() + row);
    tickets_.erase(tickets_.begin() + row);
    results_.erase(results_.begin() + row);
    table_->removeRow(row);
  }
  if (rows.empty()) return;
  for (int row = rows.back(); row < table_->rowCount(); ++row) ShowRow(row);
  if (pending_ == 0 && asked_ > 0) {
    progress_->hide();
    asked_ = 0;
    emit replaysFinished();
  }
  titleTimer_.start();
  ShowTotals();
}

void TForm5::MoveSelected(int delta) {
  const int row = table_->currentRow();
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= static_cast<int>(depots_.size())) return;
  std::swap(depots_[static_cast<std::size_t>(row)], depots_[static_cast<std::size_t>(to)]);
  std::swap(tickets_[static_cast<std::size_t>(row)], tickets_[static_cast<std::size_t>(to)]);
  std::swap(results_[static_cast<std::size_t>(row)], results_[static_cast<std::size_t>(to)]);
  ShowRow(row);
  ShowRow(to);
  table_->clearSelection();
  table_->selectRow(to);
  titleTimer_.start();
  ShowTotals();
}

void TForm5::OpenSelectedInWindow() {
  const int row = table_->currentRow();
  if (row < 0 || row >= static_cast<int>(depots_.size())) return;
  emit openDepotRequested(FromLocal(depots_[static_cast<std::size_t>(row)].string()));
}

void TForm5::DepotSaved(const QString& path) {
  const QFileInfo saved(path);
  for (std::size_t row = 0; row < depots_.size(); ++row) {
    if (QFileInfo(FromLocal(depots_[row].string())) == saved) Replay(row);
  }
}

void TForm5::Replay(std::size_t row) {
  if (workers_.empty()) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(cores, 4u); ++i)
      workers_.emplace_back([this] { WorkerLoop(); });
  }
  // A row already waiting keeps its place in the count; its earlier ticket is dropped.
  if (results_[row] || tickets_[row] == 0) ++pending_;
  results_[row].reset();
  tickets_[row] = nextTicket_++;
  ++asked_;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({tickets_[row], depots_[row]});
  }
  wake_.notify_one();
  progress_->setRange(0, asked_);
  progress_->setValue(asked_ - pending_);
  progress_->show();
  ShowRow(static_cast<int>(row));
}

void TForm5::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    EnterpriseDepot result;
    try {
      result = karbex::RunEnterpriseDepot(job.path, {}, separator_);
    } catch (const std::exception& e) {
      result.message = e.what();
    }
    QMetaObject::invokeMethod(
        this,
        [this, ticket = job.ticket, r = std::move(result)]() mutable {
          TakeResult(ticket, std::move(r));
        },
        Qt::QueuedConnection);
  }
}

void TForm5::TakeResult(std::uint64_t ticket, EnterpriseDepot result) {
  const auto found = std::find(tickets_.begin(), tickets_.end(), ticket);
  if (found == tickets_.end()) return;  // removed or asked again meanwhile
  const auto row = static_cast<std::size_t>(found - tickets_.begin());
  results_[row] = std::move(result);
  --pending_;
  progress_->setValue(asked_ - pending_);
  ShowRow(static_cast<int>(row));
  totalsTimer_.start();
  if (pending_ == 0) {
    progress_->hide();
    asked_ = 0;
    ShowTotals();
    emit replaysFinished();
  }
}

void TForm5::ShowRow(int row) {
  const auto r = static_cast<std::size_t>(row);
  const auto set = [&](int column, const QString& text, const QString& tip = {}) {
    QTableWidgetItem* item = table_->item(row, column);
    if (item == nullptr) {
      item = new QTableWidgetItem;
      if (column >= kFixedColumns) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(row, column, item);
    }
    item->setText(text);
    item->setToolTip(tip);
  };
  const QString path = FromLocal(depots_[r].string());
  set(0, QString::number(row + 1));
  set(3, QFileInfo(path).fileName(), path);
  const std::optional<EnterpriseDepot>& result = results_[r];
  if (!result) {
    set(1, {});
    set(2, {});
    set(4, QStringLiteral("расчёт…"));
    for (int c = kFixedColumns; c <= kTotalColumn; ++c) set(c, {});
    return;
  }
  set(1, Utf8(result->sourceNumber));
  set(2, Utf8(result->depotName));
  const bool completed = result->state == EnterpriseDepot::State::Completed;
  set(4, completed ? QStringLiteral("рассчитано") : Utf8(result->message),
      completed ? QString() : Utf8(result->message));
  if (QTableWidgetItem* state = table_->item(row, 4))
    state->setForeground(completed ? palette().color(QPalette::Text) : QColor(180, 0, 0));
  karbex::Real total = 0;
  for (std::size_t c = 0; c < karbex::kSummaryRows; ++c) {
    set(kFixedColumns + static_cast<int>(c),
        completed ? Utf8(result->emissions.rows[c].tonnesText) : QString());
    total += result->emissions.rows[c].tonnesPerYear;
  }
  set(kTotalColumn, completed ? Utf8(karbex::ResultText(total, separator_)) : QString());
}

void TForm5::ShowTotals() {
  // The same refusals as the command line: the second of one file or one source is left out.
  std::vector<EnterpriseDepot> done;
  std::vector<std::filesystem::path> paths;
  std::vector<int> rows;
  const Enterprise e = enterprise();
  bool differ = false;
  for (std::size_t r = 0; r < results_.size(); ++r) {
    if (!results_[r]) continue;
    done.push_back(*results_[r]);
    paths.push_back(depots_[r]);
    rows.push_back(static_cast<int>(r));
    differ = differ || karbex::DetailsDiffer(e, results_[r]->ownDetails);
  }
  karbex::MarkRepeated(paths, done);
  for (std::size_t i = 0; i < done.size(); ++i) {
    if (done[i].state == EnterpriseDepot::State::Completed ||
        !results_[static_cast<std::size_t>(rows[i])] ||
        results_[static_cast<std::size_t>(rows[i])]->state != EnterpriseDepot::State::Completed)
      continue;
    if (QTableWidgetItem* state = table_->item(rows[i], 4)) {
      state->setText(Utf8(done[i].message));
      state->setForeground(QColor(180, 0, 0));
    }
  }
  note_->setVisible(differ);

  karbex::PaymentSetup setup;
  QString paymentText;
  bool havePayment = false;
  try {
    karbex::PaymentTerms terms;
    terms.category = e.category.value_or(EmissionCategory::Permitted);
    terms.protectedArea = e.protectedArea.value_or(false);
    setup = karbex::ResolvePayment(e.year, std::nullopt, terms, CurrentYear());
    havePayment = true;
  } catch (const std::exception& error) {
    paymentText = QStringLiteral("Плата не рассчитана: %1").arg(QString::fromUtf8(error.what()));
  }
  const karbex::EnterpriseTotals totals = karbex::TotalsOf(done, setup);
  const auto item = [this](int row, int column, const QString& text, bool right) {
    auto* cell = new QTableWidgetItem(text);
    if (right) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals_->setItem(row, column, cell);
  };
  for (std::size_t r = 0; r < karbex::kSummaryRows; ++r) {
    const int row = static_cast<int>(r);
    item(row, 0, Utf8(karbex::OfficialCode(karbex::kSummary[r].code)), false);
    item(row, 1, Utf8(karbex::kSummary[r].name), false);
    item(row, 2, Utf8(karbex::ResultText(totals.emissions.gramsPerSecond[r], separator_)), true);
    item(row, 3, Utf8(karbex::ResultText(totals.emissions.tonnesPerYear[r], separator_)), true);
    const bool rated =
        havePayment &&
        setup.rates.RateOf(karbex::OfficialCode(karbex::kSummary[r].code)).has_value();
    item(row, 4,
         !havePayment ? QString()
         : rated      ? Utf8(karbex::MoneyText(totals.payment.payment[r], separator_, true))
                      : QStringLiteral("ставка не установлена"),
         true);
  }
  const int last = static_cast<int>(karbex::kSummaryRows);
  item(last, 0, {}, false);
  item(last, 1,
       QStringLiteral("Всего по предприятию (%1 из %2 депо)")
           .arg(totals.emissions.sources)
           .arg(depots_.size()),
       false);
  item(last, 2, {}, true);
  item(last, 3, {}, true);
  item(last, 4,
       havePayment ? Utf8(karbex::MoneyText(totals.payment.Total(), separator_, true)) : QString(),
       true);
  if (havePayment) {
    paymentText =
        QStringLiteral("Плата за %1 год, %2%3: %4 руб. Ставки: %5.")
            .arg(setup.rates.year)
            .arg(Utf8(karbex::CategoryCaption(setup.terms.category)))
            .arg(setup.terms.protectedArea ? QStringLiteral(", особо охраняемая территория")
                                           : QString())
            .arg(Utf8(karbex::MoneyText(totals.payment.Total(), separator_, true)))
            .arg(Utf8(setup.rates.regulation));
  }
  payment_->setText(paymentText);

  QStringList codes, names;
  for (const karbex::SummaryRow& row : karbex::kSummary) codes << Utf8(row.code);
  std::vector<std::vector<double>> tonnes;
  for (const EnterpriseDepot& d : done) {
    if (d.state != EnterpriseDepot::State::Completed) continue;
    std::vector<double> row;
    for (const karbex::EmissionRow& r : d.emissions.rows)
      row.push_back(static_cast<double>(r.tonnesPerYear));
    tonnes.push_back(std::move(row));
    names << (d.depotName.empty() ? Utf8(d.sourceNumber)
                                  : Utf8(d.sourceNumber) + QStringLiteral(" ") + Utf8(d.depotName));
  }
  chart_->SetData(codes, names, std::move(tonnes));
}

std::string TForm5::TemporaryEnterprise(const Enterprise& e, int index) {
  if (!scratch_ || !scratch_->isValid()) scratch_ = std::make_unique<QTemporaryDir>();
  if (!scratch_->isValid()) throw std::runtime_error("Нет временной папки для файла предприятия.");
  const std::string path =
      Local(scratch_->filePath(QStringLiteral("part-%1.karbex-enterprise").arg(index)));
  karbex::SaveEnterpriseFile(e, path);
  return path;
}

void TForm5::SetBusy(bool busy) {
  for (QPushButton* b : actionButtons_) b->setEnabled(!busy);
  status_->setText(busy ? QStringLiteral("Работает karbex-cli…") : QString());
}

void TForm5::RunChildren(std::vector<QStringList> runs, std::function<void()> done) {
  if (runs.empty()) {
    SetBusy(false);
    done();
    emit childFinished(true);
    return;
  }
  SetBusy(true);
  child_ = new QProcess(this);
  child_->setProcessChannelMode(QProcess::SeparateChannels);
  const QStringList args = runs.front();
  runs.erase(runs.begin());
  connect(
      child_, &QProcess::finished, this,
      [this, runs = std::move(runs), done = std::move(done)](int code,
                                                             QProcess::ExitStatus status) mutable {
        childDeadline_.stop();
        const QString err = QString::fromUtf8(child_->readAllStandardError()).trimmed();
        child_->deleteLater();
        child_ = nullptr;
        if (status != QProcess::NormalExit || code != 0) {
          SetBusy(false);
          messenger_.Show(
              karbex::MessageKind::Error,
              (err.isEmpty() ? QStringLiteral("karbex-cli завершился с ошибкой (код %1).").arg(code)
                             : err)
                  .toStdString());
          emit childFinished(false);
          return;
        }
        RunChildren(std::move(runs), std::move(done));
      });
  connect(child_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || child_ == nullptr) return;
    childDeadline_.stop();
    child_->deleteLater();
    child_ = nullptr;
    SetBusy(false);
    messenger_.Show(karbex::MessageKind::Error,
                    QStringLiteral("Не удалось запустить «%1».").arg(cli_).toStdString());
    emit childFinished(false);
  });
  childDeadline_.start();
  child_->start(cli_, args);
}

void TForm5::MakeReport() {
  if (child_ != nullptr) return;
  const Enterprise e = enterprise();
  if (e.depots.empty()) {
    messenger_.Show(karbex::MessageKind::Error, "В предприятии нет ни одного депо.");
    return;
  }
  std::size_t perReport = e.depots.size();
  if (e.depots.size() > kDepotsPerReport) {
    if (asker_(QStringLiteral("В предприятии %1 депо, а самый большой шаблон рассчитан на "
                              "5 гаражей. Составить по отчёту на каждые пять депо?")
                   .arg(e.depots.size()),
               false) != karbex::ui::Answer::Yes)
      return;
    perReport = kDepotsPerReport;
  }
  const QStringList chosen = Choose(EnterpriseDialog::Report);
  if (chosen.isEmpty()) return;
  const QString out = chosen.front();
  // One child for every report: with several, karbex-cli makes them in one LibreOffice.
  std::vector<QStringList> runs;
  QStringList outputs;
  if (!karbex::ui::Guarded(messenger_, [&] {
        const std::size_t parts = (e.depots.size() + perReport - 1) / perReport;
        for (std::size_t k = 0; k < parts; ++k)
          outputs << (parts > 1 ? Numbered(out, static_cast<int>(k + 1)) : out);
        QStringList args{QStringLiteral("export"), QStringLiteral("--decimal-separator"),
                         QString(QLatin1Char(separator_))};
        if (parts > 1) args << QStringLiteral("--by-five");
        args << FromLocal(TemporaryEnterprise(e, 0)) << QStringLiteral("--out") << out;
        runs.push_back(args);
      }))
    return;
  RunChildren(std::move(runs), [this, outputs] {
    QStringList names;
    for (const QString& o : outputs) names << QStringLiteral("«%1»").arg(o);
    if (asker_(QStringLiteral("Отчёт сохранён: %1. Открыть его в LibreOffice Writer?")
                   .arg(names.join(QStringLiteral(", "))),
               false) == karbex::ui::Answer::Yes)
      for (const QString& o : outputs) opener_(o);
  });
}

void TForm5::MakeInventory() {
  if (child_ != nullptr) return;
  const Enterprise e = enterprise();
  if (e.depots.empty()) {
    messenger_.Show(karbex::MessageKind::Error, "В предприятии нет ни одного депо.");
    return;
  }
  const QStringList chosen = Choose(EnterpriseDialog::Inventory);
  if (chosen.isEmpty()) return;
  const QString out = chosen.front();
  std::vector<QStringList> runs;
  if (!karbex::ui::Guarded(messenger_, [&] {
        runs.push_back({QStringLiteral("inventory"), QStringLiteral("--decimal-separator"),
                        QString(QLatin1Char(separator_)), FromLocal(TemporaryEnterprise(e, 0)),
                        QStringLiteral("--out"), out});
      }))
    return;
  RunChildren(std::move(runs), [this, out] {
    messenger_.Show(karbex::MessageKind::Info,
                    QStringLiteral("Инвентаризация сохранена: «%1».").arg(out).toStdString());
  });
}
