// A build without the LibreOffice bridge (-DKARBEX_BUILD_UNO=OFF) has no export.
#include <iostream>

#include "cli/args.h"
#include "cli/commands.h"

namespace karbex::cli {

int RunExport(const std::vector<std::string>&) {
  std::cerr << "karbex-cli export: экспорт недоступен: программа собрана без связи с LibreOffice "
               "(KARBEX_BUILD_UNO=OFF)\n";
  return kExitInputError;
}

}  // namespace karbex::cli
