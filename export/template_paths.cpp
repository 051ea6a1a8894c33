#include "export/template_paths.h"

namespace karbex {

std::string_view TemplatePath(int choice) {
  if (choice < 1 || choice > static_cast<int>(kTemplatePaths.size())) choice = 1;
  return kTemplatePaths[static_cast<std::size_t>(choice - 1)];
}

std::string_view TemplatePath(const Worksheet& worksheet) {
  return TemplatePath(worksheet.TemplateChoiceValue());
}

}  // namespace karbex
