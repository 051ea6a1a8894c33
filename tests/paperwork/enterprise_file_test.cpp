// The enterprise file: what it keeps, how it names its depots, what it refuses; and its depots
// replayed for the window's table.
#include "paperwork/enterprise_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "paperwork/enterprise_depots.h"
#include "tests/support/error_of.h"
#include "tests/support/private_folder.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;
using test::ErrorOf;

const fs::path kExamples = KARBEX_EXAMPLES_DIR "/enterprise";

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Enterprise Full() {
  Enterprise e;
  e.name = "ООО «Автобаза № 1»";
  e.inn = "7701234567";
  e.address = "г. Тверь, ул. Заводская, 5";
  e.year = 2026;
  e.category = EmissionCategory::TemporarilyPermitted;
  e.protectedArea = true;
  e.templateChoice = 3;
  e.applicationNumber = "4";
  return e;
}

TEST(EnterpriseFile, SavedAndOpenedGivesTheSameEnterpriseWithDepotsRelativeToItsFolder) {
  const test::PrivateFolder folder;
  Enterprise e = Full();
  e.depots = {folder / "a.karbex", folder / "sub/b.karbex",
              folder.Path().parent_path() / "c.karbex"};
  const std::string path = folder.Str("ent.karbex-enterprise");
  SaveEnterpriseFile(e, path);
  const std::string text = Read(path);
  EXPECT_NE(text.find("\"Format\": \"karbex-enterprise\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Category\": \"temporary\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"TemplateChoice\": \"3\""), std::string::npos) << text;
  // Relative, so the folder can be moved or sent whole.
  EXPECT_NE(
      text.find("\"Depots\": [\n    \"a.karbex\",\n    \"sub/b.karbex\",\n    \"../c.karbex\""),
      std::string::npos)
      << text;
  Enterprise back = LoadEnterpriseFile(path);
  for (auto& d : back.depots) d = d.lexically_normal();
  for (auto& d : e.depots) d = d.lexically_normal();
  EXPECT_EQ(back, e);

  // Opened through a relative name, the depots are relative to the current folder the same way.
  const fs::path before = fs::current_path();
  fs::current_path(folder.Path().parent_path());
  const Enterprise viaRelative =
      LoadEnterpriseFile((folder.Path().filename() / "ent.karbex-enterprise").string());
  fs::current_path(before);
  EXPECT_EQ(viaRelative.depots.at(1), folder.Path().filename() / "sub/b.karbex");

  // A minimal enterprise writes only what is given.
  Enterprise bare;
  SaveEnterpriseFile(bare, path);
  EXPECT_EQ(Read(path),
            "{\n  \"Format\": \"karbex-enterprise\",\n  \"Version\": 1,\n  \"Depots\": []\n}\n");
  EXPECT_EQ(LoadEnterpriseFile(path), bare);
}

TEST(EnterpriseFile, ASaveThatFailsSaysWhy) {
  const test::PrivateFolder folder;
  const std::string path = folder.Str("missing/ent.karbex-enterprise");
  const std::string message =
      ErrorOf<EnterpriseFileError>([&] { SaveEnterpriseFile(Full(), path); });
  EXPECT_NE(message.find("Не удалось сохранить файл «" + path + "»: "), std::string::npos)
      << message;
  EXPECT_FALSE(fs::exists(path));
}

TEST(EnterpriseFile, RefusesWhatIsNotAnEnterpriseOfThisProgram) {
  const std::string head = R"({"Format": "karbex-enterprise", "Version": 1, )";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "файл пуст"},
      {"[1]", "файл должен содержать один объект JSON"},
      {"{\"Format\": ", "текст не является JSON"},
      {std::string("{\"Format\": \"karbex-enterprise\"}\0{}", 34), "нулевой байт"},
      {R"({"Format": "karbex-depot", "Version": 1, "Depots": []})", "это не файл предприятия"},
      {R"({"Format": "karbex-enterprise", "Depots": []})", "Version: целое число 1"},
      {R"({"Format": "karbex-enterprise", "Version": 2, "Depots": []})",
       "записан более новой версией программы (Version 2)"},
      {head + R"("Depots": [], "Colour": "red"})", "неизвестный ключ \"Colour\""},
      {head + R"("Depots": [], "Depots": []})", "ключ \"Depots\" повторяется"},
      {head + R"("Year": "2026"})", "Year: год числом"},
      {head + R"("Depots": [], "Category": "free"})",
       "Category: \"permitted\", \"temporary\" или \"excess\""},
      {head + R"("Depots": [], "ProtectedArea": 1})", "ProtectedArea: true или false"},
      {head + R"("Depots": [], "TemplateChoice": "6"})", "TemplateChoice: от \"1\" до \"5\""},
      {head + R"("Depots": "a.karbex"})", "Depots: список файлов депо"},
      {head + R"("EnterpriseName": "x"})", "Depots: список файлов депо"},
      {head + R"("Depots": [1]})", "имя файла депо не строка"},
      {head + R"("Depots": [""]})", "пустое имя файла депо"},
      // Outside text that would drive a terminal or split a line.
      {head + R"("Depots": [], "EnterpriseName": "\u001b[2J"})",
       "значение \"EnterpriseName\" содержит управляющий знак"},
      {head + R"("Depots": ["a\nb.karbex"]})",
       "значение \"Depots\" содержит управляющий знак U+000A (знак 2)"},
      {head + R"("Depots": [], "EnterpriseInn": "\u009b1m"})",
       "содержит управляющий знак U+009B (знак 1)"},
      {head + R"("Depots": [], "EnterpriseName": ")" + std::string(5000, 'x') + "\"}",
       "длиннее 4096 байт"},
  };
  for (const auto& c : cases) {
    const std::string message = ErrorOf<EnterpriseFileError>([&] { ParseEnterprise(c.text, "."); });
    EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n→ " << message;
  }
}

TEST(EnterpriseFile, IsReadWithTheChecksOfADepotFile) {
  const test::PrivateFolder folder;
  const std::string fifo = folder.Str("pipe.karbex-enterprise");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Without a writer: a blocking open would hang here.
  EXPECT_NE(ErrorOf<EnterpriseFileError>([&] {
              LoadEnterpriseFile(fifo);
            }).find(fifo + ": это не обычный файл"),
            std::string::npos);
  EXPECT_NE(ErrorOf<EnterpriseFileError>([&] {
              LoadEnterpriseFile(folder.Str("none"));
            }).find(folder.Str("none") + ": "),
            std::string::npos);
  EXPECT_NE(ErrorOf<EnterpriseFileError>([&] {
              LoadEnterpriseFile(folder.Path().string());
            }).find("является папкой"),
            std::string::npos);
  EXPECT_TRUE(IsEnterprisePath("a/Ent.KARBEX-Enterprise"));
  EXPECT_FALSE(IsEnterprisePath("ent.karbex"));
}

TEST(EnterpriseDepots, TheEnterprisesDetailsStandOverTheDepotsAndRepeatsAreNamed) {
  const test::PrivateFolder folder;
  Enterprise e;
  e.name = "ООО «Другое»";
  const std::vector<fs::path> paths = {kExamples / "garage-1.karbex", kExamples / "garage-2.karbex",
                                       kExamples / "./garage-1.karbex", folder / "missing.karbex"};
  std::vector<EnterpriseDepot> depots;
  for (const auto& p : paths) depots.push_back(RunEnterpriseDepot(p, e, ','));
  ASSERT_EQ(depots[0].state, EnterpriseDepot::State::Completed) << depots[0].message;
  EXPECT_TRUE(depots[0].detailsDiffer);
  EXPECT_EQ(depots[0].emissions.details.Text(Detail::EnterpriseName), "ООО «Другое»");
  EXPECT_EQ(depots[3].state, EnterpriseDepot::State::Unreadable);
  EXPECT_FALSE(depots[3].message.empty());
  MarkRepeated(paths, depots);
  EXPECT_EQ(depots[1].state, EnterpriseDepot::State::Completed);
  EXPECT_EQ(depots[2].message, "тот же файл депо, что в строке 1");

  // Two files of one source number: the later is left out of the totals.
  const fs::path copy = folder / "copy.karbex";
  fs::copy_file(paths[1], copy);
  std::vector<EnterpriseDepot> two = {RunEnterpriseDepot(paths[1], e, ','),
                                      RunEnterpriseDepot(copy, e, ',')};
  MarkRepeated({paths[1], copy}, two);
  EXPECT_EQ(two[1].state, EnterpriseDepot::State::Unreadable);
  EXPECT_NE(two[1].message.find("уже у депо в строке 1"), std::string::npos) << two[1].message;
  EXPECT_EQ(TotalsOf(two, {}).emissions.sources, 1u);
}

TEST(EnterpriseDepots, AStoppedRunGivesItsMessage) {
  const test::PrivateFolder folder;
  Write(folder / "stopped.karbex",
        R"({"Format": "karbex-depot", "Version": 1, "Stage": "Counts"})");
  const EnterpriseDepot d = RunEnterpriseDepot(folder / "stopped.karbex", {}, ',');
  EXPECT_EQ(d.state, EnterpriseDepot::State::Stopped);
  EXPECT_FALSE(d.message.empty());
}

}  // namespace
}  // namespace karbex
