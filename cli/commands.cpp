#include "cli/commands.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "cli/output.h"

namespace karbex::cli {

namespace {

// "--year 2026": 1990 to 2200.
int YearOf(const std::string& text) {
  int year = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
  if (ec != std::errc() || end != text.data() + text.size() || year < 1990 || year > 2200)
    throw InputError("--year " + Quoted(text) + ": ожидался год, например 2026");
  return year;
}

// The year, rates and category of the payment, for inventory and fee.
template <class Options>
std::vector<Option<Options>> WithPaymentOptions(std::vector<Option<Options>> options) {
  options.insert(
      options.end(),
      {{{"--year", "ГОД", "год платы (по умолчанию — текущий)"},
        [](Options& o, const std::string& v) { o.payment.year = YearOf(v); }},
       {{"--rates", "ФАЙЛ", "файл ставок вместо поставляемого на этот год"},
        [](Options& o, const std::string& v) { o.payment.rates = v; }},
       {{"--category", "КАТЕГОРИЯ",
         "выбросы в пределах нормативов (permitted, по умолчанию), в пределах временно\n"
         "                          разрешённых (temporary) или сверх них (excess)"},
        [](Options& o, const std::string& v) {
          o.payment.category = CategoryNamed(v);
          if (!o.payment.category)
            throw InputError("--category " + Quoted(v) +
                             ": ожидалось permitted, temporary или excess");
        }},
       {{"--protected-area", "", "особо охраняемая территория: ставки с коэффициентом 2"},
        [](Options& o, const std::string&) { o.payment.protectedArea = true; }}});
  return options;
}

}  // namespace

const CommandSpec<CalcOptions>& CalcCommand() {
  static const CommandSpec<CalcOptions> spec{
      "calc",
      "ДЕПО",
      "сводная таблица, с --json — все поля и все сообщения",
      false,
      {{{"--json", "", "все поля, сообщения и признак завершения в JSON"},
        [](CalcOptions& o, const std::string&) { o.json = true; }}},
      RunCalc};
  return spec;
}

const CommandSpec<WalkOptions>& WalkCommand() {
  static const CommandSpec<WalkOptions> spec{
      "walk", "ДЕПО", "команды экспортов номера приложения, данных и титульного листа",
      false,  {},     RunWalk};
  return spec;
}

CommandSpec<ExportOptions> ExportCommand(
    std::function<int(const ExportOptions&, const Call&)> body) {
  return {"export",
          "ДЕПО...",
          "один отчёт по всем депо, сохранённый как .odt, .fodt, .doc, .docx или .pdf:\n"
          "шаблон TemplateChoice N первого депо (не больше N депо) или --template;\n"
          "результаты каждого депо — в своей части, в порядке перечисления",
          true,
          {{{"--template", "ФАЙЛ", "шаблон отчёта вместо выбранного в первом депо"},
            [](ExportOptions& o, const std::string& v) { o.templatePath = v; }},
           {{"--out", "ФАЙЛ", "отчёт: .odt, .fodt, .doc, .docx или .pdf", true},
            [](ExportOptions& o, const std::string& v) { o.out = v; }}},
          std::move(body)};
}

const CommandSpec<InventoryOptions>& InventoryCommand() {
  static const CommandSpec<InventoryOptions> spec{
      "inventory",
      "ДЕПО...",
      "инвентаризация выбросов всех депо: книга .xlsx или .ods (листы «Выбросы»,\n"
      "«Источники», «2-ТП (воздух)», «Плата») или таблица CSV; без --out — на экран",
      true,
      WithPaymentOptions<InventoryOptions>(
          {{{"--out", "ФАЙЛ", "книга .xlsx, .ods или таблица .csv вместо экрана"},
            [](InventoryOptions& o, const std::string& v) { o.out = v; }}}),
      RunInventory};
  return spec;
}

const CommandSpec<FeeOptions>& FeeCommand() {
  static const CommandSpec<FeeOptions> spec{
      "fee",
      "ДЕПО...",
      "плата за негативное воздействие на окружающую среду по источникам и кодам",
      true,
      WithPaymentOptions<FeeOptions>({}),
      RunFee};
  return spec;
}

namespace {

std::string Synopsis(const CommandEntry& command) {
  std::string out = "karbex-cli " + std::string(command.name);
  for (const OptionEntry& o : command.options) {
    std::string option(o.name);
    if (o.TakesValue()) option += " " + std::string(o.value);
    out += o.required ? " " + option : " [" + option + "]";
  }
  out += " [" + std::string(kDecimalSeparatorOption.name) + " " +
         std::string(kDecimalSeparatorOption.value) + "] " + std::string(command.operands);
  return out;
}

// The summary's lines after the first are indented under it.
std::string Indented(std::string_view text, std::size_t width) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out.append(width, ' ');
  }
  return out;
}

void AppendOption(std::string& out, const OptionEntry& o) {
  std::string left = "  " + std::string(o.name);
  if (o.TakesValue()) left += " " + std::string(o.value);
  out += left;
  // Padded by characters: the value names are Cyrillic.
  const auto columns = static_cast<std::size_t>(std::count_if(left.begin(), left.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
  out.append(columns < 26 ? 26 - columns : 1, ' ');
  out += o.help;
  out += '\n';
}

constexpr std::string_view kOperandHelp =
    "ДЕПО — файл депо (.karbex) или любой объект JSON из имён полей и введённых в них текстов.\n"
    "Вместо ДЕПО... — файл предприятия (.karbex-enterprise) со списком его депо.\n";
constexpr std::string_view kExitCodes =
    "Коды выхода: 0 — расчёт завершён, 1 — остановлен сообщением, не удалась запись\n"
    "или экспорт, 2 — ошибка в параметрах или во входном файле.\n";

}  // namespace

const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands{
      EntryOf(CalcCommand()), EntryOf(WalkCommand()), EntryOf(ExportCommand(LaunchExport)),
      EntryOf(InventoryCommand()), EntryOf(FeeCommand())};
  return commands;
}

const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string CommandPrefix(std::string_view name) {
  return "karbex-cli " + std::string(name) + ": ";
}

std::string Usage() {
  std::string out;
  const std::string indent(15, ' ');  // under the synopsis after "Использование: "
  for (const CommandEntry& c : Commands()) {
    out += out.empty() ? "Использование: " : indent;
    out += Synopsis(c) + '\n';
  }
  out += indent + "karbex-cli --help | --version | КОМАНДА --help\n\n";
  out += kOperandHelp;
  for (const CommandEntry& c : Commands()) {
    std::string name(c.name);
    name.resize(std::max<std::size_t>(name.size() + 1, 11), ' ');
    out += name + Indented(c.summary, 11) + '\n';
  }
  out += '\n';
  AppendOption(out, kDecimalSeparatorOption);
  out += '\n';
  out += kExitCodes;
  return out;
}

std::string CommandHelp(const CommandEntry& command) {
  std::string out = "Использование: " + Synopsis(command) + "\n\n";
  out += Indented(command.summary, 0) + "\n";
  out += kOperandHelp;
  out += "\nПараметры:\n";
  for (const OptionEntry& o : command.options) AppendOption(out, o);
  AppendOption(out, kDecimalSeparatorOption);
  AppendOption(out, kHelpOption);
  AppendOption(out, {"--", "", "дальше только файлы депо, даже начинающиеся с «-»"});
  out += '\n';
  out += kExitCodes;
  return out;
}

int RunCommand(const CommandEntry& command, const std::vector<std::string>& args) {
  const std::string prefix = CommandPrefix(command.name);
  try {
    if (WantsHelp(args)) {
      WriteStdout(CommandHelp(command));
      return kExitCompleted;
    }
    return command.run(args, Call{args, prefix});
  } catch (const InputError& e) {
    WriteStderr(prefix + e.what() + '\n');
    return kExitInputError;
  } catch (const OutputError& e) {
    WriteStderr(prefix + e.what() + '\n');
    return kExitStopped;
  } catch (const std::exception& e) {
    // Nothing the input does should get here; say so rather than abort.
    WriteStderr(prefix + "внутренняя ошибка программы, расчёт прерван (" + e.what() + ")\n");
    return kExitInputError;
  }
}

}  // namespace karbex::cli
