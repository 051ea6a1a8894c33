// An enterprise file in place of depot files: inventory and fee give what the same depots give,
// the enterprise's terms are defaults that options override, and the refusals stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"

namespace karbex::test {
namespace {

const std::string kDir = KARBEX_EXAMPLES_DIR "/enterprise/";
const std::vector<std::string> kDepots{kDir + "garage-1.karbex", kDir + "garage-2.karbex",
                                       kDir + "garage-3.karbex"};

// An enterprise file in the test's folder naming `depots` (absolute) and `extra` keys.
std::string EnterpriseFile(const std::string& name, const std::vector<std::string>& depots,
                           const std::string& extra = "") {
  std::string list;
  for (const std::string& d : depots) list += (list.empty() ? "\"" : ", \"") + d + "\"";
  return WriteTempFile(
      name + ".karbex-enterprise",
      R"({"Format": "karbex-enterprise", "Version": 1, )" + extra + R"("Depots": [)" + list + "]}");
}

std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(EnterpriseFileCli, GivesWhatItsDepotsGiveWithItsTermsAsDefaults) {
  const std::string example = kDir + "enterprise.karbex-enterprise";
  const struct {
    std::vector<std::string> withEnterprise;
    std::vector<std::string> withFiles;
  } cases[] = {
      {{"inventory", "--decimal-separator", ",", example},
       With({"inventory", "--decimal-separator", ","}, kDepots)},
      // The example's Year 2026.
      {{"fee", "--decimal-separator", ",", example},
       With({"fee", "--decimal-separator", ",", "--year", "2026"}, kDepots)},
      // Options override the file's terms.
      {{"fee", "--decimal-separator", ",", "--year", "2027", "--category", "excess", example},
       With({"fee", "--decimal-separator", ",", "--year", "2027", "--category", "excess"},
            kDepots)},
      {{"fee", "--decimal-separator", ",",
        EnterpriseFile("terms", kDepots,
                       R"("Year": 2028, "Category": "temporary", "ProtectedArea": true, )")},
       With({"fee", "--decimal-separator", ",", "--year", "2028", "--category", "temporary",
             "--protected-area"},
            kDepots)},
  };
  for (const auto& c : cases) {
    const CliResult a = RunCli(c.withEnterprise);
    const CliResult b = RunCli(c.withFiles);
    ASSERT_EQ(a.exitCode, 0) << c.withEnterprise.back() << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a.out, b.out) << c.withEnterprise.back();
    EXPECT_EQ(a.err, b.err);
  }
  // Relative to its own folder, whatever the current folder.
  const CliResult xlsx = RunCli({"inventory", example, "--out", TempPath("enterprise.xlsx")});
  EXPECT_EQ(xlsx.exitCode, 0) << xlsx.err;
}

TEST(EnterpriseFileCli, RefusesAsForDepotFilesAndNamesTheFile) {
  const std::string copy = WriteTempFile("copy-2.karbex", ReadAll(kDepots[1]));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"inventory", EnterpriseFile("twice", {kDepots[0], kDir + "./garage-1.karbex"})},
       "один и тот же файл депо"},
      {{"fee", EnterpriseFile("source", {kDepots[1], copy})},
       "один номер источника выброса (SourceNumber) «0002»"},
      {{"inventory", EnterpriseFile("missing", {kDepots[0], kDir + "none.karbex"})},
       kDir + "none.karbex: "},
      {{"inventory", EnterpriseFile("empty", {})}, "в файле предприятия нет ни одного депо"},
      {{"inventory", EnterpriseFile("bad", kDepots, R"("Colour": 1, )")},
       "неизвестный ключ \"Colour\""},
      {{"inventory", kDepots[0], kDir + "enterprise.karbex-enterprise"},
       "файл предприятия указывается один, без файлов депо"},
      {{"calc", kDir + "enterprise.karbex-enterprise"},
       "файл предприятия принимают команды export, inventory и fee"},
      {{"inventory", kDir + "enterprise.karbex-enterprise", "--out",
        kDir + "enterprise.karbex-enterprise"},
       "файл предприятия"},
      {{"export", EnterpriseFile("six", With(kDepots, kDepots)), "--out", TempPath("six.odt")},
       "один и тот же файл депо"},
      {{"export", "--by-five", "--template", kDir + "garage-1.karbex", kDepots[0], "--out",
        TempPath("t.odt")},
       "«--by-five» и «--template» вместе не указываются"},
  };
  for (const auto& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args.back() << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << "\n→ " << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  EXPECT_FALSE(ReadAll(kDir + "enterprise.karbex-enterprise").empty()) << "never overwritten";
}

}  // namespace
}  // namespace karbex::test
