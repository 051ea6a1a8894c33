#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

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

// The enterprise's totals as the summary writes its values: sums of the unrounded values.
TotalsTexts TotalsOf(const std::vector<Depot>& depots) {
  TotalsTexts texts;
  const char separator = depots.front().Sheet().DecimalSeparator();
  for (std::size_t r = 0; r < kSummaryRows; ++r) {
    Real grams = 0;
    Real tonnes = 0;
    for (const Depot& depot : depots) {
      const SummaryValues values = UnroundedSummary(depot.Sheet(), r);
      grams += values.gramsPerSecond;
      tonnes += values.tonnesPerYear;
    }
    texts[2 * r] = ResultText(grams, separator);
    texts[2 * r + 1] = ResultText(tonnes, separator);
  }
  return texts;
}

int Failed(const std::string& prefix, const std::string& message) {
  WriteStderr(prefix + "ошибка: " + WithFullStop(message) + '\n');
  return kExitStopped;
}

// A headless instance of our own: made from the template, filled by the results walk of each
// depot in order, then by one application-number walk of the first, by the cover walk of
// each depot and by the enterprise's totals, saved, and ended again whatever happened. The results
// come first: an application number such as "A1" would otherwise be found by the results walk's
// search for "a1".
int ExportWithOwnInstance(LibreOfficeProcessor& office, const std::vector<Depot>& depots,
                          const std::string& templatePath, const std::filesystem::path& out,
                          const std::string& prefix) {
  const Depot* current = nullptr;
  try {
    {
      // Every walk over the one connection: each attach would cost a frame of its own.
      const auto session = office.StartNew();
      session->FileNew(templatePath);
      for (const Depot& depot : depots) {
        current = &depot;
        SendResultsWalk(*session, depot.Sheet());
      }
      current = &depots.front();
      SendApplicationNumberWalk(*session, depots.front().Sheet());
      // The covers last: no search runs after them that could pass over their texts.
      for (const Depot& depot : depots) {
        current = &depot;
        SendCoverWalk(*session, depot.Sheet());
      }
      current = nullptr;
      SendTotalsWalk(*session, TotalsOf(depots));
    }
    office.SaveActiveDocument(out);
    // The report is in its place: the throwaway instance has nothing left worth closing.
    office.EndNow();
    return kExitCompleted;
  } catch (const WordError& e) {
    office.ShutDown();
    return Failed(prefix,
                  current != nullptr ? current->path + ": " + e.what() : std::string(e.what()));
  }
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
  const std::vector<TemplateFile> templates = ProgramTemplateFiles();
  CheckOutput(
      parsed.depots, *out,
      given ? std::vector<std::filesystem::path>{*given} : std::vector<std::filesystem::path>{});
  int exitCode = kExitCompleted;
  const std::vector<Depot> depots = RunDepots(parsed.depots, call.prefix, exitCode);
  if (exitCode != kExitCompleted) return exitCode;

  const Worksheet& first = depots.front().Sheet();
  const std::string templatePath = given ? *given : std::string(TemplatePath(first));
  // The template for N depots holds N parts: fewer depots would leave the placeholders of the
  // rest in the report, more would find no part. A template of one's own is not counted here:
  // a results walk that finds no part left is refused by the walk itself.
  const int parts = given ? ChoiceOfTemplateFile(*given, templates) : first.TemplateChoiceValue();
  if (parts != 0 && depots.size() != static_cast<std::size_t>(parts)) {
    const std::string caption(TemplateCaption(parts));
    throw InputError("Шаблон «" + caption + "» рассчитан на " + caption + ", а файлов " +
                     std::to_string(depots.size()) + ". Ничего не записано.");
  }
  try {
    ScratchFolder scratch;
    LibreOfficeOptions options;
    options.pipeName = "karbex-cli-" + std::to_string(getpid());
    options.headless = true;
    // The whole folder is the profile: should the command die, the instance's watcher removes
    // it.
    options.profileFolder = scratch.Path();
    LibreOfficeProcessor office(options);
    try {
      office.CheckCanOpen(templatePath);
    } catch (const WordError& e) {
      throw InputError(WithFullStop(e.what()));
    }
    return ExportWithOwnInstance(office, depots, templatePath, *out, call.prefix);
  } catch (const WordError& e) {
    return Failed(call.prefix, e.what());
  }
}

}  // namespace karbex::cli
