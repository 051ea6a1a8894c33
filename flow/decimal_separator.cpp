#include "flow/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

namespace karbex {

char LocaleDecimalSeparator() {
  // A locale object of its own: setlocale would change every later number conversion.
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return '.';
  const char* point = nl_langinfo_l(RADIXCHAR, numeric);
  const char separator = point != nullptr && point[0] != '\0' && point[1] == '\0' ? point[0] : '.';
  freelocale(numeric);
  return separator;
}

}  // namespace karbex
