#include "paperwork/enterprise_depots.h"

#include <sys/stat.h>

#include <map>
#include <unordered_map>

#include "flow/scenario.h"

namespace karbex {

EnterpriseDepot RunEnterpriseDepot(const std::filesystem::path& path, const Enterprise& enterprise,
                                   char decimalSeparator) {
  EnterpriseDepot out;
  DepotInput input;
  try {
    input = ParseDepotInput(ReadDepotText(path.string()));
  } catch (const DepotInputError& e) {
    out.message = e.what();
    return out;
  }
  out.detailsDiffer = DetailsDiffer(enterprise, input.details);
  out.ownDetails = input.details;
  out.depotName = input.details.Text(Detail::DepotName);
  ApplyEnterprise(enterprise, input);
  Scenario run(decimalSeparator);
  const RunStatus status = run.Run(input);
  out.sourceNumber = run.Bench().Sheet().Text(field::SourceNumber);
  switch (status) {
    case RunStatus::Completed:
      out.state = EnterpriseDepot::State::Completed;
      out.emissions = EmissionsOf(run.Bench().Sheet(), input);
      return out;
    case RunStatus::InputFault:
      out.message = run.Fault();
      return out;
    case RunStatus::Paused:
      out.state = EnterpriseDepot::State::Stopped;
      out.message = "Расчёт не завершён: итоги в файле не подтверждены";
      return out;
    case RunStatus::Stopped:
      out.state = EnterpriseDepot::State::Stopped;
      out.message =
          run.Messages().empty() ? std::string("Расчёт не завершён") : run.Messages().back().text;
      return out;
  }
  return out;
}

void MarkRepeated(const std::vector<std::filesystem::path>& paths,
                  std::vector<EnterpriseDepot>& depots) {
  struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
  };
  struct Hash {
    std::size_t operator()(const FileId& f) const {
      return std::hash<unsigned long long>()(f.inode) ^
             (std::hash<unsigned long long>()(f.device) << 1);
    }
  };
  std::unordered_map<FileId, std::size_t, Hash> files;
  std::unordered_map<std::string, std::size_t> sources;
  for (std::size_t i = 0; i < depots.size() && i < paths.size(); ++i) {
    EnterpriseDepot& d = depots[i];
    if (d.state != EnterpriseDepot::State::Completed) continue;
    struct stat info {};
    if (::stat(paths[i].c_str(), &info) == 0) {
      const auto [seen, added] = files.emplace(FileId{info.st_dev, info.st_ino}, i);
      if (!added) {
        d.state = EnterpriseDepot::State::Unreadable;
        d.message = "тот же файл депо, что в строке " + std::to_string(seen->second + 1);
        continue;
      }
    }
    const auto [seen, added] = sources.emplace(d.sourceNumber, i);
    if (!added) {
      d.state = EnterpriseDepot::State::Unreadable;
      d.message = "номер источника выброса «" + d.sourceNumber + "» уже у депо в строке " +
                  std::to_string(seen->second + 1);
    }
  }
}

EnterpriseTotals TotalsOf(const std::vector<EnterpriseDepot>& depots, const PaymentSetup& payment) {
  EnterpriseTotals totals;
  for (const EnterpriseDepot& d : depots) {
    if (d.state != EnterpriseDepot::State::Completed) continue;
    totals.emissions.Add(d.emissions);
    totals.payment.Add(d.emissions, payment);
  }
  return totals;
}

}  // namespace karbex
