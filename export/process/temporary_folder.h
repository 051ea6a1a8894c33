// Where temporary files go: $TMPDIR when it names a folder one can write to, else /tmp. A
// TMPDIR left pointing at a removed folder must not cost an export.
#pragma once

#include <filesystem>

namespace karbex {

std::filesystem::path TemporaryFolder();

}  // namespace karbex
