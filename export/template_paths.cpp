#include "export/template_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace karbex {

namespace {

constexpr std::string_view kWindowsFolder = "C:\\Karbex\\";

// The captions of the export box's template choices, in the order of kTemplatePaths.
constexpr std::array<std::string_view, 5> kTemplateCaptions{"1 гараж", "2 гаража", "3 гаража",
                                                            "4 гаража", "5 гаражей"};

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
    return user->pw_dir;
  return {};
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

std::size_t ChoiceIndex(int choice) {
  if (choice < 1 || choice > static_cast<int>(kTemplatePaths.size())) choice = 1;
  return static_cast<std::size_t>(choice - 1);
}

}  // namespace

std::string_view TemplatePath(int choice) { return kTemplatePaths[ChoiceIndex(choice)]; }

std::string_view TemplatePath(const Worksheet& worksheet) {
  return TemplatePath(worksheet.TemplateChoiceValue());
}

std::string_view TemplateCaption(int choice) { return kTemplateCaptions[ChoiceIndex(choice)]; }

bool IsWindowsTemplatePath(std::string_view path) {
  if (path.size() < kWindowsFolder.size()) return false;
  for (std::size_t i = 0; i < kWindowsFolder.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(path[i])) !=
        std::tolower(static_cast<unsigned char>(kWindowsFolder[i])))
      return false;
  }
  return true;
}

std::vector<std::filesystem::path> DefaultTemplateFolders() {
  std::vector<std::filesystem::path> folders;
  if (const auto home = HomeFolder(); !home.empty()) folders.push_back(home / "Karbex");
  // The build tree keeps a copy of the templates where the installation has them.
  if (const auto exeFolder = ExecutableFolder(); !exeFolder.empty())
    folders.push_back(exeFolder.parent_path() / "share/karbex/templates");
  return folders;
}

std::vector<std::filesystem::path> TemplateCandidates(
    std::string_view path, const std::vector<std::filesystem::path>& folders) {
  if (!IsWindowsTemplatePath(path)) return {};
  const std::string_view name = path.substr(kWindowsFolder.size());
  // Only a plain file name: nothing may reach outside the template folders.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos)
    return {};
  std::vector<std::filesystem::path> candidates;
  for (const auto& folder : folders) candidates.push_back(folder / std::string(name));
  return candidates;
}

std::vector<TemplateFile> ProgramTemplateFiles(const std::vector<std::filesystem::path>& folders) {
  const std::vector<std::filesystem::path> lookIn =
      folders.empty() ? DefaultTemplateFolders() : folders;
  std::vector<TemplateFile> files;
  for (std::size_t i = 0; i < kTemplatePaths.size(); ++i) {
    for (const auto& candidate : TemplateCandidates(kTemplatePaths[i], lookIn)) {
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error))
        files.push_back({candidate, static_cast<int>(i) + 1});
    }
  }
  return files;
}

}  // namespace karbex
