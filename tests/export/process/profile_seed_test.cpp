// Seeding a new profile from a stand-in installation laid out as Debian installs LibreOffice.
#include "export/process/profile_seed.h"
#include "tests/support/private_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace karbex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVersionrc = "[Version]\nAllLanguages=en-US ru\nbuildid=40(Build:2)\n";
constexpr const char* kXcd =
    "<oor:data><oor:component-data oor:name=\"Setup\"><node oor:name=\"Product\">\n"
    "<prop oor:name=\"ooSetupLastVersion\" oor:type=\"xs:string\" oor:nillable=\"true\"/>\n"
    "<prop oor:name=\"ooSetupVersion\">\n  <value>7.4</value>\n</prop>\n"
    "<prop oor:name=\"ooSetupVersionAboutBox\">\n  <value>7.4.7.2</value>\n</prop>\n"
    "</node></oor:component-data></oor:data>\n";

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProfileSeed : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "lib/office/program");
    fs::create_directories(folder_ / "lib/office/share/registry");
    fs::create_directories(folder_ / "bin");
    std::ofstream(folder_ / "lib/office/program/soffice") << "#!/bin/sh\n";
    // Reached as the package's link in the search path is.
    fs::create_symlink("../lib/office/program/soffice", folder_ / "bin/soffice");
    Install(kVersionrc, kXcd);
  }

  void Install(const char* versionrc, const char* xcd) {
    if (versionrc != nullptr)
      std::ofstream(folder_ / "lib/office/program/versionrc") << versionrc;
    else
      fs::remove(folder_ / "lib/office/program/versionrc");
    if (xcd != nullptr)
      std::ofstream(folder_ / "lib/office/share/registry/main.xcd") << xcd;
    else
      fs::remove(folder_ / "lib/office/share/registry/main.xcd");
  }
  fs::path Soffice() const { return folder_ / "bin/soffice"; }
  fs::path Profile() const { return folder_ / "profile"; }

  karbex::test::PrivateFolder scratch_;
  const fs::path folder_ = scratch_.Path();
};

TEST_F(ProfileSeed, NewProfileNamesTheInstalledBuildAndVersionAndMakesNoThumbnails) {
  ASSERT_TRUE(SeedProfile(Profile(), Soffice()));
  EXPECT_EQ(Read(Profile() / "user/extensions/buildid"), "40(Build:2)");
  const std::string registry = Read(Profile() / "user/registrymodifications.xcu");
  EXPECT_NE(registry.find("<item oor:path=\"/org.openoffice.Setup/Product\"><prop "
                          "oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>7.4</value>"),
            std::string::npos)
      << registry;
  EXPECT_NE(registry.find("<item oor:path=\"/org.openoffice.Office.Common/Save/Document\"><prop "
                          "oor:name=\"GenerateThumbnail\" oor:op=\"fuse\"><value>false</value>"),
            std::string::npos)
      << registry;
  EXPECT_NE(registry.find("</oor:items>"), std::string::npos);
  // Nothing but the two files, no scratch files left over.
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Profile()))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u);
}

TEST_F(ProfileSeed, InstallationsItCannotReadLeaveTheProfileAlone) {
  struct Case {
    const char* name;
    const char* versionrc;
    const char* xcd;
  };
  const Case cases[] = {
      {"no versionrc", nullptr, kXcd},
      {"no configuration", kVersionrc, nullptr},
      {"build id in another section", "[Bootstrap]\nbuildid=40(Build:2)\n", kXcd},
      {"empty build id", "[Version]\nbuildid=\n", kXcd},
      {"markup in the build id", "[Version]\nbuildid=40<x/>\n", kXcd},
      {"no product version", kVersionrc, "<oor:data/>"},
      {"markup in the version", kVersionrc,
       "<prop oor:name=\"ooSetupVersion\"><value>7.4<x/></value></prop>"},
      {"version without a value", kVersionrc,
       "<prop oor:name=\"ooSetupVersion\"/></prop><value>7.4</value>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install(c.versionrc, c.xcd);
    EXPECT_FALSE(ReadInstalledVersion(Soffice()));
    EXPECT_FALSE(SeedProfile(Profile(), Soffice()));
    EXPECT_FALSE(fs::exists(Profile() / "user"));
  }
}

TEST_F(ProfileSeed, AProfileAlreadyThereIsNeverRewritten) {
  fs::create_directories(Profile() / "user");
  std::ofstream(Profile() / "user/registrymodifications.xcu") << "mine";
  EXPECT_FALSE(SeedProfile(Profile(), Soffice()));
  EXPECT_EQ(Read(Profile() / "user/registrymodifications.xcu"), "mine");
  EXPECT_FALSE(fs::exists(Profile() / "user/extensions"));
}

}  // namespace
}  // namespace karbex
