#include "cli/depots.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>

#include "cli/output.h"
#include "export/template_paths.h"
#include "flow/output_target.h"

namespace karbex::cli {

namespace {

// The first of equal items among many, found by hash. Open addressing, sized once for all of
// them and at most half full: a slot is 4 bytes, so 100,000 depots cost under a megabyte and a
// look-up one probe or two, however long the list.
class FirstSeen {
 public:
  explicit FirstSeen(std::size_t count) {
    std::size_t n = 16;
    while (n < 2 * count) n *= 2;
    slots_.assign(n, 0);
  }
  // The index of an earlier item `same(earlier)` says is equal (both of hash `hash`), or none,
  // and then `index` is kept.
  template <class Same>
  std::optional<std::uint32_t> Insert(std::uint64_t hash, std::uint32_t index, const Same& same) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      if (slots_[i] == 0) {
        slots_[i] = index + 1;
        return std::nullopt;
      }
      if (same(slots_[i] - 1)) return slots_[i] - 1;
    }
  }

 private:
  std::vector<std::uint32_t> slots_;  // an index + 1; 0 is free
};

std::uint64_t Mixed(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDULL;
  x ^= x >> 33;
  return x;
}

// The same file under two names (a link, "./a" and "a") would be counted twice: each file by
// its device and inode, as the kernel tells one file from another.
void RefuseSameFileTwice(const std::vector<std::string>& paths) {
  struct FileId {
    dev_t device;
    ino_t inode;
  };
  std::vector<FileId> ids(paths.size());
  FirstSeen seen(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    struct stat info {};
    if (::stat(paths[i].c_str(), &info) != 0) continue;  // reported when it is read
    ids[i] = {info.st_dev, info.st_ino};
    const auto first = seen.Insert(
        Mixed(static_cast<std::uint64_t>(info.st_dev) * 0x9E3779B97F4A7C15ULL ^ info.st_ino),
        static_cast<std::uint32_t>(i), [&](std::uint32_t k) {
          return ids[k].device == info.st_dev && ids[k].inode == info.st_ino;
        });
    if (first)
      throw InputError(Quoted(paths[*first]) + " и " + Quoted(paths[i]) +
                       " — один и тот же файл депо; ничего не записано");
  }
}

// The source numbers of the depots so far, in their order (the first repeat ends the command),
// kept end to end in one text: some 20 bytes a depot.
class SourceNumbers {
 public:
  explicit SourceNumbers(std::size_t count) : seen_(count) { starts_.push_back(0); }
  // The index of the earlier depot with `number`, or none, and then `number` is kept as the
  // next depot's.
  std::optional<std::uint32_t> Insert(std::string_view number) {
    const auto index = static_cast<std::uint32_t>(starts_.size() - 1);
    const auto first = seen_.Insert(Mixed(std::hash<std::string_view>()(number)), index,
                                    [&](std::uint32_t k) { return At(k) == number; });
    if (first) return first;
    numbers_ += number;
    starts_.push_back(static_cast<std::uint32_t>(numbers_.size()));
    return std::nullopt;
  }

 private:
  std::string_view At(std::uint32_t k) const {
    return std::string_view(numbers_).substr(starts_[k], starts_[k + 1] - starts_[k]);
  }
  FirstSeen seen_;
  std::string numbers_;
  std::vector<std::uint32_t> starts_;  // where each number begins in numbers_, and the end
};

}  // namespace

void ExpandEnterprise(DepotFiles& depots, bool manyInputs) {
  const auto given = std::find_if(depots.paths.begin(), depots.paths.end(),
                                  [](const std::string& p) { return IsEnterprisePath(p); });
  if (given == depots.paths.end()) return;
  const std::string path = *given;
  if (!manyInputs)
    throw InputError(Quoted(path) + ": файл предприятия принимают команды export, inventory и fee");
  if (depots.paths.size() != 1)
    throw InputError(Quoted(path) + ": файл предприятия указывается один, без файлов депо");
  auto enterprise = std::make_shared<Enterprise>();
  try {
    *enterprise = LoadEnterpriseFile(path);
  } catch (const EnterpriseFileError& e) {
    throw InputError(e.what());
  }
  if (enterprise->depots.empty())
    throw InputError(Quoted(path) + ": в файле предприятия нет ни одного депо; ничего не записано");
  if (!enterprise->templateChoice && enterprise->depots.size() <= 5)
    enterprise->templateChoice = static_cast<int>(enterprise->depots.size());
  depots.paths.clear();
  for (const auto& d : enterprise->depots) depots.paths.push_back(d.string());
  depots.enterprise = std::move(enterprise);
  depots.enterprisePath = path;
}

Depot RunDepot(const std::string& path, char decimalSeparator, const Enterprise* enterprise) {
  DepotInput input;
  try {
    input = LoadDepotInput(path);
  } catch (const DepotInputError& e) {
    throw InputError(e.what());
  }
  if (enterprise != nullptr) ApplyEnterprise(*enterprise, input);
  Depot depot{path, std::make_unique<Scenario>(decimalSeparator), {}};
  if (depot.run->Run(input) == RunStatus::InputFault)
    throw InputError(path + ": " + depot.run->Fault());
  depot.input = std::move(input);
  return depot;
}

int ForEachDepot(const DepotFiles& depots, const std::string& prefix,
                 const std::function<void(Depot&&)>& take) {
  RefuseSameFileTwice(depots.paths);
  SourceNumbers sources(depots.paths.size());
  for (std::size_t i = 0; i < depots.paths.size(); ++i) {
    const std::string& path = depots.paths[i];
    Depot depot = RunDepot(path, depots.decimalSeparator, depots.enterprise.get());
    WriteStderr(MessageLines(depot.run->Messages(), prefix + path + ": "));
    if (depot.Status() != RunStatus::Completed) {
      WriteStderr(prefix + path + ": Расчёт не завершён" +
                  (depot.Status() == RunStatus::Paused ? ": итоги в файле не подтверждены" : "") +
                  "; ничего не записано\n");
      return ExitCodeOf(depot.Status());
    }
    // Each depot is an emission source of its own: one number twice would merge two of them.
    const std::string& number = depot.Sheet().Text(field::SourceNumber);
    if (const auto seen = sources.Insert(number))
      throw InputError("у депо " + Quoted(depots.paths[*seen]) + " и " + Quoted(path) +
                       " один номер источника выброса (SourceNumber) " + Quoted(number) +
                       "; ничего не записано");
    take(std::move(depot));
  }
  return kExitCompleted;
}

std::vector<Depot> RunDepots(const DepotFiles& depots, const std::string& prefix, int& exitCode) {
  std::vector<Depot> out;
  exitCode = ForEachDepot(depots, prefix, [&](Depot&& d) { out.push_back(std::move(d)); });
  if (exitCode != kExitCompleted) return {};
  return out;
}

void CheckOutput(const DepotFiles& depots, const std::string& out,
                 const std::vector<std::filesystem::path>& templates) {
  std::vector<KeptFile> kept;
  // The depots by their inodes below, not in this list: it would hold a copy of every name.
  if (depots.enterprise) kept.push_back({depots.enterprisePath, "файл предприятия"});
  for (const TemplateFile& t : ProgramTemplateFiles()) kept.push_back({t.path, "шаблон отчёта"});
  for (const auto& path : templates) kept.push_back({path, "шаблон отчёта"});
  if (const auto problem = OutputTargetProblem(out, kept))
    throw InputError("--out " + Quoted(out) + ": " + *problem + "; ничего не записано");
  struct stat target {};
  if (::stat(out.c_str(), &target) == 0) {
    for (const std::string& path : depots.paths) {
      struct stat depot {};
      if (::stat(path.c_str(), &depot) == 0 && depot.st_dev == target.st_dev &&
          depot.st_ino == target.st_ino)
        throw InputError("--out " + Quoted(out) + ": это входной файл депо «" + path +
                         "», он не перезаписывается; ничего не записано");
    }
  }
  // A FIFO without a reader would hold the command for ever, a device take the table nowhere
  // anyone reads; standard output by its name is written as standard output.
  struct stat info {};
  if (::stat(out.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !IsStandardOutput(out))
    throw InputError("--out " + Quoted(out) +
                     ": это не обычный файл (канал, устройство или сокет); ничего не записано");
}

}  // namespace karbex::cli
