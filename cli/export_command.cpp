#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/args.h"
#include "cli/commands.h"
#include "export/application_number.h"
#include "export/export_results.h"
#include "export/libreoffice/libreoffice_processor.h"
#include "export/libreoffice/messages.h"
#include "export/libreoffice/save_format.h"
#include "export/libreoffice/template_location.h"
#include "export/template_paths.h"

namespace karbex::cli {

namespace {

constexpr const char* kPrefix = "karbex-cli export: ";

// The profile of our instance: a fresh folder, gone when the command ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "karbex-cli-XXXXXX").string();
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

int Failed(const std::string& message) {
  std::cerr << kPrefix << "error: " << WithFullStop(message) << '\n';
  return kExitStopped;
}

// A headless instance of our own: made from the template, filled by both exports, saved, and
// shut down again whatever happened.
int ExportWithOwnInstance(const Worksheet& sheet, const std::string& templatePath,
                          const std::filesystem::path& out) {
  ScratchFolder scratch;
  LibreOfficeOptions options;
  options.pipeName = "karbex-cli-" + std::to_string(getpid());
  options.headless = true;
  options.profileFolder = scratch.Path() / "profile";
  LibreOfficeProcessor office(options);
  try {
    office.StartNew()->FileNew(templatePath);
    ExportApplicationNumber(office, sheet);
    ExportResults(office, sheet);
    office.SaveActiveDocument(out);
    office.CloseActiveDocument();
    office.ShutDown();
    return kExitCompleted;
  } catch (const WordError& e) {
    office.ShutDown();
    return Failed(e.what());
  }
}

}  // namespace

// Plays the input as `calc` does; when the summary is confirmed, fills a new document from the
// template with both exports through a LibreOffice of its own and saves it as --out.
int RunExport(const std::vector<std::string>& args) {
  try {
    const CommandArgs parsed = ParseCommandArgs(args, AcceptedArgs{{}, {"--template", "--out"}});
    const auto out = parsed.options.find("--out");
    if (out == parsed.options.end()) throw InputError("--out FILE is required");
    if (!SaveFilterFor(out->second))
      throw InputError("--out " + out->second +
                       ": the name must end in .odt, .fodt, .doc, .docx or .pdf");
    DepotInput input;
    try {
      input = LoadDepotInput(parsed.InputPath());
    } catch (const DepotInputError& e) {
      throw InputError(e.what());
    }
    Scenario scenario(parsed.decimalSeparator);
    const RunStatus status = scenario.Run(input);
    if (status == RunStatus::InputFault) {
      std::cerr << kPrefix << parsed.InputPath() << ": " << scenario.Fault() << '\n';
      return kExitInputError;
    }
    for (const RecordedMessage& m : scenario.Messages())
      std::cerr << kPrefix << KindName(m.kind) << ": " << m.text << '\n';
    // The window offers the export only once the summary stands.
    if (status != RunStatus::Completed) {
      std::cerr << kPrefix << "the calculation stopped before the summary; nothing exported\n";
      return ExitCodeOf(status);
    }

    const Worksheet& sheet = scenario.Bench().Sheet();
    const auto given = parsed.options.find("--template");
    const std::string templatePath =
        given != parsed.options.end() ? given->second : std::string(TemplatePath(sheet));
    const auto folders = DefaultTemplateFolders();
    if (!LocateTemplate(templatePath, folders))
      return Failed(
          TemplateMissingMessage(templatePath, TemplateCandidates(templatePath, folders)));
    return ExportWithOwnInstance(sheet, templatePath, out->second);
  } catch (const InputError& e) {
    std::cerr << kPrefix << e.what() << '\n';
    return kExitInputError;
  } catch (const WordError& e) {
    return Failed(e.what());
  }
}

}  // namespace karbex::cli
