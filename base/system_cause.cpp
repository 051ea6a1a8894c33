#include "base/system_cause.h"

#include <cerrno>

namespace karbex {

std::string SystemCause(int error, FileAccess access) {
  const bool reading = access == FileAccess::Read;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return reading ? "файл не найден" : "нет такой папки";
    case EACCES:
    case EPERM:
      return reading ? "нет прав на чтение" : "нет прав на запись";
    case ENOSPC:
    case EDQUOT:
      return "нет места на диске";
    case EROFS:
      return "диск доступен только для чтения";
    case EISDIR:
      return "это папка, а не файл";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case ELOOP:
      return "слишком много символических ссылок";
    case EFBIG:
      return "файл слишком велик";
    case EPIPE:
      return "читающая сторона канала закрыта";
    case EBADF:
      return "вывод закрыт";
    case EIO:
      return "ошибка ввода-вывода";
    default:
      return "системная ошибка № " + std::to_string(error);
  }
}

}  // namespace karbex
