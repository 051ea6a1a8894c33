#include "cli/commands.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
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
         "permitted — в пределах нормативов (по умолчанию),\n"
         "                          temporary — в пределах временно разрешённых,\n"
         "                          excess — сверх них"},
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

const CommandDefinition<CalcOptions>& CalcCommand() {
  static const CommandDefinition<CalcOptions> definition{
      "calc",
      "ДЕПО",
      "сводная таблица, с --json — все поля и все сообщения",
      false,
      {{{"--json", "", "все поля, сообщения и признак завершения в JSON"},
        [](CalcOptions& o, const std::string&) { o.json = true; }}},
      RunCalc};
  return definition;
}

const CommandDefinition<WalkOptions>& WalkCommand() {
  static const CommandDefinition<WalkOptions> definition{
      "walk",
      "ДЕПО",
      "команды, которыми экспорт вписывает в отчёт номер "
      "приложения,\nрезультаты и сведения титульного листа",
      false,
      {},
      RunWalk};
  return definition;
}

CommandDefinition<ExportOptions> ExportCommand(
    std::function<int(const ExportOptions&, const Call&)> body) {
  return {"export",
          "ДЕПО...",
          "один отчёт по всем депо (.odt, .fodt, .doc, .docx или .pdf): шаблон\n"
          "TemplateChoice N первого депо (ровно N депо) или --template;\n"
          "результаты каждого депо — в своей части, в порядке перечисления",
          true,
          {{{"--template", "ФАЙЛ", "шаблон отчёта вместо выбранного в первом депо"},
            [](ExportOptions& o, const std::string& v) { o.templatePath = v; }},
           {{"--out", "ФАЙЛ", "отчёт: .odt, .fodt, .doc, .docx или .pdf", true},
            [](ExportOptions& o, const std::string& v) { o.out = v; }},
           {{"--by-five", "",
             "по отчёту на каждые пять депо: ФАЙЛ-1, ФАЙЛ-2, …\n"
             "                          (в шаблоне на их число, одним LibreOffice)"},
            [](ExportOptions& o, const std::string&) { o.byFive = true; }}},
          std::move(body)};
}

std::string ByFiveName(const std::string& out, std::size_t k) {
  const std::filesystem::path path(out);
  std::filesystem::path named = path;
  named.replace_filename(path.stem().string() + "-" + std::to_string(k) +
                         path.extension().string());
  return named.string();
}

const CommandDefinition<InventoryOptions>& InventoryCommand() {
  static const CommandDefinition<InventoryOptions> definition{
      "inventory",
      "ДЕПО...",
      "инвентаризация выбросов всех депо: книга .xlsx или .ods (листы\n"
      "«Выбросы», «Источники выделения», «Источники», «Итоги по веществам»,\n"
      "«Передвижные источники», «2-ТП (воздух)», «Плата») или таблица CSV;\n"
      "без --out — на экран",
      true,
      WithPaymentOptions<InventoryOptions>(
          {{{"--out", "ФАЙЛ", "книга .xlsx, .ods или таблица .csv вместо экрана"},
            [](InventoryOptions& o, const std::string& v) { o.out = v; }}}),
      RunInventory};
  return definition;
}

const CommandDefinition<FeeOptions>& FeeCommand() {
  static const CommandDefinition<FeeOptions> definition{
      "fee",
      "ДЕПО...",
      "плата за негативное воздействие на окружающую среду по источникам\nи кодам",
      true,
      WithPaymentOptions<FeeOptions>({}),
      RunFee};
  return definition;
}

namespace {

// Characters, not bytes: the value names are Cyrillic.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Wrapped at 80 columns when it starts at column `start`; its further lines stand under the
// first option.
std::string Synopsis(const CommandEntry& command, std::size_t start = 15) {
  std::vector<std::string> items;
  for (const OptionEntry& o : command.options) {
    std::string option(o.name);
    if (o.TakesValue()) option += " " + std::string(o.value);
    items.push_back(o.required ? option : "[" + option + "]");
  }
  items.push_back("[" + std::string(kDecimalSeparatorOption.name) + " " +
                  std::string(kDecimalSeparatorOption.value) + "]");
  items.emplace_back(command.operands);
  std::string out = "karbex-cli " + std::string(command.name);
  const std::size_t indent = start + Columns(out) + 1;
  std::size_t column = start + Columns(out);
  for (const std::string& item : items) {
    if (column + 1 + Columns(item) > 80) {
      out += '\n' + std::string(indent, ' ') + item;
      column = indent + Columns(item);
    } else {
      out += ' ' + item;
      column += 1 + Columns(item);
    }
  }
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
  const std::size_t columns = Columns(left);
  out.append(columns < 26 ? 26 - columns : 1, ' ');
  out += o.help;
  out += '\n';
}

constexpr std::string_view kOperandHelp =
    "ДЕПО — файл депо (.karbex) или любой объект JSON из имён полей и введённых\n"
    "в них текстов.\n"
    "Вместо ДЕПО... — файл предприятия (.karbex-enterprise) со списком его депо.\n";
constexpr std::string_view kExitCodes =
    "Коды выхода: 0 — расчёт завершён; 1 — расчёт прерван сообщением программы,\n"
    "не удалось записать результат или выполнить экспорт; 2 — ошибка в параметрах\n"
    "или во входном файле.\n";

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
