// The five templates, one per number of depots. The paths stay these texts throughout the
// program; the word-processor layer maps them to files.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/worksheet.h"

namespace karbex {

inline constexpr std::array<std::string_view, 5> kTemplatePaths{
    "C:\\Karbex\\avto1.dot", "C:\\Karbex\\avto2.dot", "C:\\Karbex\\avto3.dot",
    "C:\\Karbex\\avto4.dot", "C:\\Karbex\\avto5.dot"};

// The path of a choice 1..5; any other choice takes the first template.
std::string_view TemplatePath(int choice);
// The path of the choice the Worksheet holds now.
std::string_view TemplatePath(const Worksheet& worksheet);

// The caption of a choice 1..5 in the export box ("1 гараж" … "5 гаражей"), naming how many
// depots its template holds; any other choice takes the first.
std::string_view TemplateCaption(int choice);

// Whether `path` starts with "C:\Karbex\" (any letter case): one of the fixed template paths.
bool IsWindowsTemplatePath(std::string_view path);

// ~/Karbex, then share/karbex/templates beside the executable's folder (../share/karbex/templates
// from bin/ or libexec/ when installed, from ui/ or cli/ in the build tree).
std::vector<std::filesystem::path> DefaultTemplateFolders();

// The files a "C:\Karbex\" path is looked up at, in order; empty for any other path.
std::vector<std::filesystem::path> TemplateCandidates(
    std::string_view path, const std::vector<std::filesystem::path>& folders);

// The program's templates as files: each one of the five paths is found at in `folders`
// (empty: DefaultTemplateFolders()), with the choice it belongs to. A save never replaces one.
struct TemplateFile {
  std::filesystem::path path;
  int choice = 1;
};
std::vector<TemplateFile> ProgramTemplateFiles(
    const std::vector<std::filesystem::path>& folders = {});

}  // namespace karbex
