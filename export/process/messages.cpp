#include "export/process/messages.h"

namespace karbex {

std::string NotInstalledMessage(const std::filesystem::path& soffice) {
  return "LibreOffice не установлен: нет программы " + soffice.string() + ".";
}

std::string StartFailedMessage(std::string_view reason) {
  return "Не удалось запустить LibreOffice: " + std::string(reason) + ".";
}

std::string ExitedAtStartMessage(int code) {
  return "LibreOffice завершился при запуске (код " + std::to_string(code) + ").";
}

std::string StartTimeoutMessage(std::chrono::milliseconds timeout) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout).count();
  return "LibreOffice не ответил за " + std::to_string(seconds) + " с.";
}

std::string NotAnsweringMessage(std::string_view what, std::chrono::milliseconds waited,
                                bool killed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waited).count();
  std::string message = "LibreOffice не отвечает (" + std::string(what) + ", ждали " +
                        std::to_string(seconds) + " с).";
  if (killed) message += " Запущенный программой LibreOffice остановлен.";
  return message;
}

std::string LockFailedMessage(std::string_view path, std::string_view reason) {
  return "Не удалось занять блокировку экспорта " + std::string(path) + ": " + std::string(reason) +
         ".";
}

std::string ForeignPipeMessage(std::string_view pipeName) {
  return "Канал LibreOffice «" + std::string(pipeName) +
         "» открыт не этим пользователем или доступен другим: соединение отклонено.";
}

std::string InvalidPipeNameMessage(std::string_view pipeName) {
  return "Недопустимое имя канала LibreOffice: " + std::string(pipeName) + ".";
}

std::string RejectedMessage(std::string_view detail) {
  return "LibreOffice отклонил команду: " + std::string(detail);
}

std::string TemplateMissingMessage(std::string_view path,
                                   const std::vector<std::filesystem::path>& lookedAt) {
  // The files tried, not the fixed "C:\Karbex\" path they stand for.
  if (lookedAt.empty()) return "Не найден файл шаблона " + std::string(path) + ".";
  std::string message = "Не найден файл шаблона ";
  for (std::size_t i = 0; i < lookedAt.size(); ++i) {
    if (i != 0) message += " или ";
    message += lookedAt[i].string();
  }
  return message + ".";
}

std::string TemplateIsFolderMessage(std::string_view path) {
  return "Шаблон " + std::string(path) + " является папкой, а не файлом.";
}

std::string TemplateNotOpenedMessage(std::string_view path, std::string_view detail) {
  return "LibreOffice не открыл шаблон " + std::string(path) + ": " + std::string(detail);
}

std::string SaveFailedMessage(const std::filesystem::path& file, std::string_view cause) {
  return "Не удалось сохранить документ " + file.string() + ": " + std::string(cause) + ".";
}

std::string UnknownFormatMessage(const std::filesystem::path& file) {
  return "Неизвестный формат файла " + file.string() + ": нужен .odt, .fodt, .doc, .docx или .pdf.";
}

std::string WouldOverwriteTemplateMessage(const std::filesystem::path& file) {
  return "Файл " + file.string() + " — это шаблон; шаблон не перезаписывается.";
}

}  // namespace karbex
