// Enterprise files (.karbex-enterprise): one enterprise as a piece of work, its details, the
// terms of its payment and report, and the ordered list of its depot files, which stay valid on
// their own. The window's "Предприятие" saves and opens them; export, inventory and fee of
// karbex-cli take one in place of depot files.
//
//   {"Format": "karbex-enterprise", "Version": 1, "EnterpriseName": "…", "Year": 2026,
//    "Category": "permitted", "Depots": ["garage-1.karbex", "sub/garage-2.karbex"]}
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "flow/depot_input.h"
#include "paperwork/payment.h"

namespace karbex {

// The message is Russian, names the file (or the key) and the cause.
class EnterpriseFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kEnterpriseFormat = "karbex-enterprise";
inline constexpr std::string_view kEnterpriseSuffix = ".karbex-enterprise";
inline constexpr int kEnterpriseVersion = 1;

struct Enterprise {
  // Under the depot files' own keys; an empty text is not given and not written.
  std::string name;     // "EnterpriseName"
  std::string inn;      // "EnterpriseInn"
  std::string address;  // "EnterpriseAddress"
  std::optional<int> year;
  std::optional<EmissionCategory> category;
  std::optional<bool> protectedArea;
  std::optional<int> templateChoice;  // 1…5, written as the depot files write it: "3"
  std::string applicationNumber;
  // In order; absolute or relative to the current folder once read (see ParseEnterprise).
  std::vector<std::filesystem::path> depots;
  bool operator==(const Enterprise&) const = default;
};

// "permitted", "temporary", "excess": the command line's names, also the file's.
std::string_view CategoryName(EmissionCategory category);

// Whether `path` names an enterprise file by its suffix (any case).
bool IsEnterprisePath(std::string_view path);

// The check of one outside text (a detail, a depot's name in the list): what a depot file's
// cell text may hold (worksheet/text_limits.h), no more than kOutsideTextCap bytes. Throws
// EnterpriseFileError naming `key`.
inline constexpr std::size_t kOutsideTextCap = 4096;
void CheckOutsideText(std::string_view key, std::string_view text);

// The file's text; depot names relative to `folder` (the file's own) are made relative to the
// current folder by prefixing it. Throws EnterpriseFileError naming the key or the position.
Enterprise ParseEnterprise(std::string_view json, const std::filesystem::path& folder);
// The text as SaveEnterpriseFile writes it: depots relative to `folder` where they lie beneath
// or beside it, keys in a fixed order, empty texts left out.
std::string EnterpriseJson(const Enterprise& enterprise, const std::filesystem::path& folder);

// Read with the checks of a depot file (a regular file, at most kDepotFileCap bytes); the
// message of an EnterpriseFileError starts with the path.
Enterprise LoadEnterpriseFile(const std::string& path);
// Atomically, through ReplaceFile; a failure leaves the old file and says why.
void SaveEnterpriseFile(const Enterprise& enterprise, const std::string& path);

// The enterprise's details, template and application number over a depot's own: they stand in
// every output made of the enterprise.
void ApplyEnterprise(const Enterprise& enterprise, DepotInput& input);
// Whether the depot's own enterprise details differ from the enterprise's given ones.
bool DetailsDiffer(const Enterprise& enterprise, const DepotDetails& depot);

}  // namespace karbex
