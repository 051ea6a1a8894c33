// What a depot file may say about the depot and its enterprise besides the calculation: names,
// address and the parameters the inventory of sources asks of an unorganised area source (an
// open parking, an in-depot driving area). Free texts, all optional; nothing calculates with
// them. The source's number stays the SourceNumber cell.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace karbex {

enum class Detail : std::size_t {
  EnterpriseName,
  EnterpriseInn,
  DepotName,
  DepotAddress,
  StoragePlaces,
  WorkingMode,
  SourceType,
  SourceName,
  SourceCount,  // sources under the one number
  SourceHeight,
  SourceX1,
  SourceY1,
  SourceX2,
  SourceY2,
  SourceWidth,
};
inline constexpr std::size_t kDetailCount = static_cast<std::size_t>(Detail::SourceWidth) + 1;

// In the order of the dialog and of a saved file.
inline constexpr std::array<Detail, kDetailCount> kAllDetails{
    Detail::EnterpriseName, Detail::EnterpriseInn, Detail::DepotName,  Detail::DepotAddress,
    Detail::StoragePlaces,  Detail::WorkingMode,   Detail::SourceType, Detail::SourceName,
    Detail::SourceCount,    Detail::SourceHeight,  Detail::SourceX1,   Detail::SourceY1,
    Detail::SourceX2,       Detail::SourceY2,      Detail::SourceWidth};

// The key in a depot file, also the objectName of its editor in the window ("DepotAddress").
std::string_view DetailKey(Detail d);
std::optional<Detail> FindDetail(std::string_view key);
// The label the window shows beside it ("Адрес").
std::string_view DetailCaption(Detail d);
// Height, coordinates and width: numbers as the user types them, with the decimal separator;
// a file saved with another separator has them converted as the number cells are.
bool IsDecimalDetail(Detail d);

class DepotDetails {
 public:
  const std::string& Text(Detail d) const { return texts_[static_cast<std::size_t>(d)]; }
  void Set(Detail d, std::string text) { texts_[static_cast<std::size_t>(d)] = std::move(text); }
  bool Empty() const;
  bool operator==(const DepotDetails&) const = default;

 private:
  std::array<std::string, kDetailCount> texts_;
};

}  // namespace karbex
