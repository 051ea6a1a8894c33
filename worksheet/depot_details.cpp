#include "worksheet/depot_details.h"

#include <algorithm>

namespace karbex {

namespace {

struct DetailInfo {
  std::string_view key;
  std::string_view caption;
  bool decimal;
};

// Indexed by Detail.
constexpr std::array<DetailInfo, kDetailCount> kInfo{{
    {"EnterpriseName", "Наименование предприятия", false},
    {"EnterpriseInn", "ИНН", false},
    {"DepotName", "Наименование гаража", false},
    {"DepotAddress", "Адрес", false},
    {"StoragePlaces", "Мест хранения, шт.", false},
    {"WorkingMode", "Режим работы", false},
    {"SourceType", "Тип источника", false},
    {"SourceName", "Наименование источника", false},
    {"SourceCount", "Количество источников под номером", false},
    {"SourceHeight", "Высота, м", true},
    {"SourceX1", "X1, м", true},
    {"SourceY1", "Y1, м", true},
    {"SourceX2", "X2, м", true},
    {"SourceY2", "Y2, м", true},
    {"SourceWidth", "Ширина, м", true},
}};

const DetailInfo& InfoOf(Detail d) { return kInfo[static_cast<std::size_t>(d)]; }

}  // namespace

std::string_view DetailKey(Detail d) { return InfoOf(d).key; }
std::string_view DetailCaption(Detail d) { return InfoOf(d).caption; }
bool IsDecimalDetail(Detail d) { return InfoOf(d).decimal; }

std::optional<Detail> FindDetail(std::string_view key) {
  for (Detail d : kAllDetails)
    if (DetailKey(d) == key) return d;
  return std::nullopt;
}

bool DepotDetails::Empty() const {
  return std::all_of(texts_.begin(), texts_.end(), [](const std::string& s) { return s.empty(); });
}

}  // namespace karbex
