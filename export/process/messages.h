// The texts of the bridge's failures, as the error box shows them.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace karbex {

inline constexpr std::string_view kNotRunning =
    "Не найден работающий LibreOffice. Сначала откройте шаблон.";
inline constexpr std::string_view kConnectionLost = "Связь с LibreOffice прервана.";
inline constexpr std::string_view kNoDocument = "В LibreOffice нет открытого текстового документа.";
inline constexpr std::string_view kAborted = "Работа с LibreOffice прервана.";
inline constexpr std::string_view kNoWindows =
    "Установлен LibreOffice без окон (пакет libreoffice-writer-nogui): открыть отчёт для "
    "просмотра нельзя. Установите пакет libreoffice-writer.";
inline constexpr std::string_view kExportBusy =
    "Уже выполняется экспорт в LibreOffice из другого окна программы.";

std::string NotInstalledMessage(const std::filesystem::path& soffice);
std::string StartFailedMessage(std::string_view reason);
std::string ExitedAtStartMessage(int code);
std::string StartTimeoutMessage(std::chrono::milliseconds timeout);
// `what` was being done; `killed`: the instance of the program's own was ended for it.
std::string NotAnsweringMessage(std::string_view what, std::chrono::milliseconds waited,
                                bool killed);
std::string LockFailedMessage(std::string_view path, std::string_view reason);
std::string ForeignPipeMessage(std::string_view pipeName);
std::string InvalidPipeNameMessage(std::string_view pipeName);
std::string RejectedMessage(std::string_view detail);
// Names the files looked at, or the path itself when it names a file of its own.
std::string TemplateMissingMessage(std::string_view path,
                                   const std::vector<std::filesystem::path>& lookedAt);
std::string TemplateIsFolderMessage(std::string_view path);
// `path`: the file tried.
std::string TemplateNotOpenedMessage(std::string_view path, std::string_view detail);
std::string SaveFailedMessage(const std::filesystem::path& file, std::string_view cause);
std::string UnknownFormatMessage(const std::filesystem::path& file);
std::string WouldOverwriteTemplateMessage(const std::filesystem::path& file);

}  // namespace karbex
