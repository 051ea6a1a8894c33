// Where a save may go, as the window's "Сохранить" and the command line ask before writing.
#include "flow/output_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/private_folder.h"

namespace karbex {
namespace {

namespace fs = std::filesystem;

TEST(OutputTarget, KeptFilesLoopsAndFoldersAreNamed) {
  test::PrivateFolder folder;
  const fs::path dir = folder.Path();
  const fs::path form = dir / "avto4.dot";
  std::ofstream(form) << "form";
  fs::create_symlink(form, dir / "link.karbex");
  fs::create_hard_link(form, dir / "hard.karbex");
  fs::create_symlink(dir / "loop", dir / "loop");
  fs::create_symlink(dir / "gone/x", dir / "dangling.karbex");
  std::ofstream(dir / "plain") << "x";
  const std::vector<KeptFile> kept{{form, "шаблон отчёта"}};
  const std::string formNamed = "это шаблон отчёта «" + form.string() + "», он не перезаписывается";

  const struct {
    fs::path target;
    std::optional<std::string> problem;
  } cases[] = {
      {dir / "new.karbex", std::nullopt},
      {dir / "plain", std::nullopt},
      {form, formNamed},
      {dir / "link.karbex", formNamed},
      {dir / "hard.karbex", formNamed},
      {dir / "loop", "ссылки на этот файл замкнуты в петлю"},
      {dir, "это папка, а не файл"},
      {dir / "missing" / "a.karbex", "нет папки «" + (dir / "missing").string() + "»"},
      // A link to nothing is replaced itself, in its own folder, as the save does.
      {dir / "dangling.karbex", std::nullopt},
      {dir / "plain" / "a.karbex", "«" + (dir / "plain").string() + "» — не папка"},
      {"/dev/null", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.string());
    EXPECT_EQ(OutputTargetProblem(c.target, kept), c.problem);
  }
}

}  // namespace
}  // namespace karbex
