#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "base/errors.h"
#include "cli/commands.h"
#include "cli/depots.h"
#include "cli/output.h"
#include "export/application_number.h"
#include "export/cover.h"
#include "export/enterprise_totals.h"
#include "export/export_results.h"
#include "export/template_paths.h"
#include "export/uno/libreoffice_processor.h"
#include "flow/inventory.h"

namespace karbex::cli {

namespace {

// The largest template's.
constexpr std::size_t kDepotsPerReport = 5;

// The profile of our instance: a fresh folder, gone when the command ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (TemporaryFolder() / "karbex-cli-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw WordError("Нет временной папки для LibreOffice.");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The choice whose template `path` is (by any name or link), or 0 for a template of one's own.
int ChoiceOfTemplateFile(const std::string& path, const std::vector<TemplateFile>& templates) {
  for (const TemplateFile& t : templates) {
    std::error_code error;
    if (std::filesystem::equivalent(path, t.path, error)) return t.choice;
  }
  return 0;
}

int Failed(const std::string& prefix, const std::string& message) {
  WriteStderr(prefix + "ошибка: " + WithFullStop(message) + '\n');
  return kExitStopped;
}

// One report: its depots in order, the template they go into and where it is saved.
struct Report {
  std::vector<const Depot*> depots;
  std::string templatePath;
  std::filesystem::path out;
};

// The enterprise's totals of one report's depots.
TotalsTexts TotalsOf(const std::vector<const Depot*>& depots) {
  TotalsTexts texts;
  const char separator = depots.front()->Sheet().DecimalSeparator();
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    Real grams = 0;
    Real tonnes = 0;
    for (const Depot* depot : depots) {
      const SummaryValues values = UnroundedSummary(depot->Sheet(), r);
      grams += values.gramsPerSecond;
      tonnes += values.tonnesPerYear;
    }
    texts[2 * r] = ResultText(grams, separator);
    texts[2 * r + 1] = ResultText(tonnes, separator);
  }
  return texts;
}

// Several reports run on up to this many instances at once: one instance works on one
// document at a time, and a further report in it costs about as much as the first.
constexpr std::size_t kMaxInstances = 4;

// An instance works on about one core: one per core, each some 180 MB.
std::size_t InstancesFor(std::size_t reports) {
  const std::size_t cores = std::thread::hardware_concurrency();
  return std::min({reports, std::max<std::size_t>(1, cores), kMaxInstances});
}

// The reports and what became of each, shared by the instances that take them in order.
struct Reports {
  explicit Reports(const std::vector<Report>& given)
      : all(given), saved(given.size()), failures(given.size()) {}

  const std::vector<Report>& all;
  // Each report's are written by the one instance that took it, read once all have ended.
  std::vector<char> saved;
  std::vector<std::string> failures;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};  // no instance takes another report
};

// A headless instance of our own, started for the first report it takes and reused for each
// further one: each report made from its template, filled by the results and cover walk of each
// depot in order, then by one application-number walk of the first and by the report's totals,
// saved and closed; the instance is ended again whatever happened. The results come first: an
// application number such as "A1" would otherwise be found by the results walk's search for
// "a1".
void ExportWithOwnInstance(LibreOfficeProcessor& office, Reports& reports) {
  const Depot* current = nullptr;
  std::size_t k = 0;
  bool started = false;
  std::string last;  // the template of the document open in the instance
  try {
    while (!reports.failed && (k = reports.next++) < reports.all.size()) {
      const Report& report = reports.all[k];
      // The next report starts from its own template in the same instance: from the last one's
      // document with its changes taken back when it is the same template (a fraction of the
      // time a new document takes), else from a new one.
      bool reverted = false;
      if (started) {
        reverted = report.templatePath == last && office.RevertActiveDocument();
        if (!reverted) office.CloseActiveDocument();
      }
      {
        // Every walk of a report over the one connection: each attach would cost a frame of
        // its own.
        const auto session = started ? office.AttachRunning() : office.StartNew();
        if (!session) throw WordError("LibreOffice не отвечает.");
        started = true;
        if (!reverted) session->FileNew(report.templatePath);
        last = report.templatePath;
        office.KeepActiveDocument();
        // As the window does it, each depot's cover places with its results, in one call; the
        // texts there break every word a later search looks for.
        for (const Depot* depot : report.depots) {
          current = depot;
          SendResultsAndCoverWalk(*session, depot->Sheet());
        }
        current = report.depots.front();
        SendApplicationNumberWalk(*session, report.depots.front()->Sheet());
        current = nullptr;
        SendTotalsWalk(*session, TotalsOf(report.depots));
      }
      office.SaveActiveDocument(report.out);
      reports.saved[k] = 1;
    }
    // The reports are in their places: the throwaway instance has nothing left worth closing.
    office.EndNow();
  } catch (const WordError& e) {
    office.ShutDown();
    reports.failures[k] =
        current != nullptr ? current->path + ": " + e.what() : std::string(e.what());
    reports.failed = true;
  }
}

// An instance of our own: its profile a fresh folder, gone when the command ends.
class OwnInstance {
 public:
  explicit OwnInstance(std::string pipeName) : office_(Options(std::move(pipeName), scratch_)) {}

  LibreOfficeProcessor& Office() { return office_; }

 private:
  static LibreOfficeOptions Options(std::string pipeName, const ScratchFolder& scratch) {
    LibreOfficeOptions options;
    options.pipeName = std::move(pipeName);
    options.headless = true;
    // The whole folder is the profile: should the command die, the instance's watcher removes
    // it.
    options.profileFolder = scratch.Path();
    return options;
  }

  ScratchFolder scratch_;
  LibreOfficeProcessor office_;
};

// The reports on as many instances as InstancesFor allows, the first on this thread. Of several
// reports, the ones saved stay, and a failure names them.
int ExportReports(OwnInstance& first, const std::vector<Report>& all, const std::string& prefix) {
  Reports reports(all);
  std::vector<std::thread> others;
  std::vector<std::exception_ptr> errors(InstancesFor(all.size()));
  for (std::size_t i = 1; i < errors.size(); ++i) {
    const std::string pipe = "karbex-cli-" + std::to_string(getpid()) + "-" + std::to_string(i + 1);
    try {
      others.emplace_back([&reports, &error = errors[i], pipe] {
        try {
          OwnInstance instance(pipe);
          ExportWithOwnInstance(instance.Office(), reports);
        } catch (const WordError&) {
          // No profile for this one: the instances there are take its reports.
        } catch (...) {
          error = std::current_exception();
          reports.failed = true;
        }
      });
    } catch (const std::system_error&) {
      break;  // no thread for it: the instances there are take its reports
    }
  }
  try {
    ExportWithOwnInstance(first.Office(), reports);
  } catch (...) {
    errors[0] = std::current_exception();
    reports.failed = true;
  }
  for (std::thread& other : others) other.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
  const auto failed = std::find_if(reports.failures.begin(), reports.failures.end(),
                                   [](const std::string& f) { return !f.empty(); });
  if (failed == reports.failures.end()) return kExitCompleted;
  std::string message = *failed;
  std::string names;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (reports.saved[k]) names += (names.empty() ? " " : ", ") + Quoted(all[k].out.string());
  if (!names.empty()) message = WithFullStop(message) + " Сохранены только" + names;
  return Failed(prefix, message);
}

}  // namespace

// Plays every depot as `calc` does; when all of them reach the confirmed summary, fills one new
// document from the template of the first depot's TemplateChoice (or --template) through a
// LibreOffice of its own and saves it as --out.
int RunExport(const ExportOptions& parsed, const Call& call) {
  const std::optional<std::string>& out = parsed.out;
  if (!out) throw UsageError("не указано, куда сохранить отчёт: нужен параметр «--out ФАЙЛ»");
  if (!SaveFilterFor(*out))
    throw UsageError("--out " + Quoted(*out) +
                     ": имя отчёта должно оканчиваться на .odt, .fodt, .doc, .docx или .pdf");
  const std::optional<std::string>& given = parsed.templatePath;
  if (parsed.byFive && given) throw UsageError("«--by-five» и «--template» вместе не указываются");
  const std::vector<TemplateFile> templates = ProgramTemplateFiles();
  // With --by-five and more than five depots, a report per five, each named after --out.
  const std::size_t count = parsed.depots.paths.size();
  const std::size_t perReport =
      parsed.byFive && count > kDepotsPerReport ? kDepotsPerReport : count;
  const std::size_t reportCount = (count + perReport - 1) / perReport;
  std::vector<std::filesystem::path> outs;
  for (std::size_t k = 0; k < reportCount; ++k)
    outs.emplace_back(reportCount > 1 ? ByFiveName(*out, k + 1) : *out);
  for (const auto& target : outs)
    CheckOutput(
        parsed.depots, target.string(),
        given ? std::vector<std::filesystem::path>{*given} : std::vector<std::filesystem::path>{});
  int exitCode = kExitCompleted;
  const std::vector<Depot> depots = RunDepots(parsed.depots, call.prefix, exitCode);
  if (exitCode != kExitCompleted) return exitCode;

  std::vector<Report> reports;
  if (reportCount > 1) {
    for (std::size_t k = 0; k < reportCount; ++k) {
      Report report;
      for (std::size_t i = k * perReport; i < std::min(count, (k + 1) * perReport); ++i)
        report.depots.push_back(&depots[i]);
      report.templatePath = std::string(TemplatePath(static_cast<int>(report.depots.size())));
      report.out = outs[k];
      reports.push_back(std::move(report));
    }
  } else {
    const Worksheet& first = depots.front().Sheet();
    Report report;
    for (const Depot& depot : depots) report.depots.push_back(&depot);
    report.templatePath = given ? *given : std::string(TemplatePath(first));
    report.out = *out;
    // The template for N depots holds N parts: fewer depots would leave the placeholders of the
    // rest in the report, more would find no part. A template of one's own is not counted here:
    // a results walk that finds no part left is refused by the walk itself.
    const int parts = given ? ChoiceOfTemplateFile(*given, templates) : first.TemplateChoiceValue();
    if (parts != 0 && depots.size() != static_cast<std::size_t>(parts)) {
      const std::string caption(TemplateCaption(parts));
      throw InputError("Шаблон «" + caption + "» рассчитан на " + caption + ", а файлов " +
                       std::to_string(depots.size()) +
                       (depots.size() > kDepotsPerReport
                            ? ". По отчёту на каждые пять депо: «--by-five». Ничего не записано."
                            : ". Ничего не записано."));
    }
    reports.push_back(std::move(report));
  }
  try {
    OwnInstance first("karbex-cli-" + std::to_string(getpid()));
    try {
      for (const Report& report : reports) first.Office().CheckCanOpen(report.templatePath);
    } catch (const WordError& e) {
      throw InputError(WithFullStop(e.what()));
    }
    return ExportReports(first, reports, call.prefix);
  } catch (const WordError& e) {
    return Failed(call.prefix, e.what());
  }
}

}  // namespace karbex::cli
