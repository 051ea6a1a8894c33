// Why a file could not be read or written, in the words the program's messages use.
#pragma once

#include <string>

namespace karbex {

enum class FileAccess { Read, Write };

// The cause behind an errno value; a missing path means a missing file when reading and a
// missing folder when writing.
std::string SystemCause(int error, FileAccess access);

}  // namespace karbex
