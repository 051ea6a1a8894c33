#include "ui/command_line.h"

#include <array>
#include <string_view>

namespace karbex::ui {

namespace {

// Qt's options that take a value, which QApplication removes from the arguments itself.
constexpr std::array<std::string_view, 12> kQtOptionsWithValue = {
    "-platform",        "-platformpluginpath",
    "-platformtheme",   "-plugin",
    "-qwindowgeometry", "-qwindowtitle",
    "-qwindowicon",     "-style",
    "-stylesheet",      "-display",
    "-session",         "-name"};
constexpr std::array<std::string_view, 5> kQtFlags = {"-reverse", "-widgetcount", "-nograb",
                                                      "-dograb", "-sync"};

template <std::size_t N>
bool OneOf(std::string_view arg, const std::array<std::string_view, N>& names) {
  for (std::string_view name : names)
    if (arg == name || (arg.size() > 1 && arg.substr(1) == name)) return true;  // -x or --x
  return false;
}

WindowCommand Fail(std::string message) {
  return {WindowCommand::Kind::Error, {}, "karbex: " + message + ". Справка: karbex --help"};
}

}  // namespace

WindowCommand ParseWindowCommand(const std::vector<std::string>& args) {
  WindowCommand command;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return {WindowCommand::Kind::Help, {}, {}};
    } else if (options && arg == "--version") {
      return {WindowCommand::Kind::Version, {}, {}};
    } else if (options && OneOf(arg, kQtOptionsWithValue)) {
      ++i;
    } else if (options && OneOf(arg, kQtFlags)) {
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return Fail("неизвестный параметр «" + arg + "»");
    } else if (!command.file.empty()) {
      return Fail("окно открывает один файл депо, а указаны «" + command.file + "» и «" + arg +
                  "»");
    } else if (arg.empty()) {
      return Fail("указано пустое имя файла депо");
    } else {
      command.file = arg;
    }
  }
  return command;
}

std::string WindowUsage() {
  return "Использование: karbex [ДЕПО.karbex]\n"
         "               karbex --help | --version\n"
         "\n"
         "Открывает окно расчёта; с файлом депо — и этот файл, как только окно готово;\n"
         "с файлом предприятия (.karbex-enterprise) — окно «Предприятие» с ним.\n"
         "Расчёты без окна, отчёт и таблица инвентаризации: karbex-cli --help\n";
}

}  // namespace karbex::ui
