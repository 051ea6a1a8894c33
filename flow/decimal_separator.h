// The decimal separator the user's locale types numbers with.
#pragma once

namespace karbex {

// LC_NUMERIC as the environment sets it (LC_ALL, LC_NUMERIC, LANG), read without changing the
// program's own locale; '.' when the locale is unknown or has no single-byte separator.
char LocaleDecimalSeparator();

}  // namespace karbex
