#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/output.h"

namespace {

constexpr const char* kUsage =
    "Использование: karbex-cli calc [--json] [--decimal-separator C] ДЕПО\n"
    "               karbex-cli walk [--decimal-separator C] ДЕПО\n"
    "               karbex-cli export [--decimal-separator C] ДЕПО... [--template ФАЙЛ] "
    "--out ФАЙЛ\n"
    "               karbex-cli inventory [--decimal-separator C] ДЕПО... [--out ФАЙЛ.csv]\n"
    "               karbex-cli --help | --version\n"
    "\n"
    "ДЕПО — файл депо (.karbex) или любой объект JSON из имён полей и введённых в них текстов.\n"
    "calc       сводная таблица, с --json — все поля и все сообщения\n"
    "walk       команды экспортов номера приложения, данных и титульного листа\n"
    "export     один отчёт по всем депо, сохранённый как .odt, .fodt, .doc, .docx или .pdf:\n"
    "           шаблон TemplateChoice N первого депо (не больше N депо) или --template;\n"
    "           результаты каждого депо — в своей части, в порядке перечисления\n"
    "inventory  итоговые строки всех депо и суммы по кодам в CSV (без --out — на экран)\n"
    "\n"
    "--decimal-separator C  десятичный разделитель чисел (по умолчанию — из локали)\n"
    "Коды выхода: 0 — расчёт завершён, 1 — остановлен сообщением, не удалась запись\n"
    "или экспорт, 2 — ошибка в параметрах или во входном файле.\n";

int Usage(bool asked) {
  try {
    if (asked) {
      karbex::cli::WriteStdout(kUsage);
      return karbex::cli::kExitCompleted;
    }
  } catch (const karbex::cli::OutputError& e) {
    std::cerr << "karbex-cli: " << e.what() << '\n';
    return karbex::cli::kExitStopped;
  }
  std::cerr << kUsage;
  return karbex::cli::kExitInputError;
}

// A command line without a known command: what is wrong, then the usage.
int NoCommand(const std::string& given) {
  std::cerr << "karbex-cli: "
            << (given.empty() ? "не указана команда"
                              : "неизвестная команда " + karbex::cli::Quoted(given))
            << " (calc, walk, export или inventory)\n\n";
  return Usage(false);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace karbex::cli;
  // A closed pipe is reported as a failed write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  if (argc < 2) return NoCommand("");
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h") return Usage(true);
  if (command == "--version") {
    try {
      WriteStdout("karbex-cli " KARBEX_VERSION "\n");
      return kExitCompleted;
    } catch (const OutputError& e) {
      std::cerr << "karbex-cli: " << e.what() << '\n';
      return kExitStopped;
    }
  }
  try {
    const bool known =
        command == "calc" || command == "walk" || command == "export" || command == "inventory";
    if (known && WantsHelp(args)) return Usage(true);
    if (command == "calc") return RunCalc(args);
    if (command == "walk") return RunWalk(args);
    if (command == "export") return RunExport(args);
    if (command == "inventory") return RunInventory(args);
  } catch (const std::exception& e) {
    // Nothing the input does should get here; say so rather than abort.
    std::cerr << "karbex-cli: внутренняя ошибка программы, расчёт прерван (" << e.what() << ")\n";
    return kExitInputError;
  }
  return NoCommand(command);
}
