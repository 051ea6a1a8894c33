// A seeded profile starts without LibreOffice's once-per-version work: no restart, no graphics
// checks. An empty profile folder, which is left unseeded, shows both markers.
#include <gtest/gtest.h>

#include <string>

#include "export/process/profile_seed.h"
#include "office_fixture.h"

namespace karbex::test {
namespace {

namespace fs = std::filesystem;

TEST(ProfileSeed, ReadsThisInstallation) {
  const auto installed = ReadInstalledVersion(DefaultSofficePath());
  ASSERT_TRUE(installed);
  EXPECT_FALSE(installed->buildId.empty());
  EXPECT_FALSE(installed->version.empty());
}

TEST(ProfileSeed, SeededProfileSkipsTheFirstStartWork) {
  for (const bool seeded : {true, false}) {
    SCOPED_TRACE(seeded ? "seeded" : "left unseeded");
    auto options = PrivateOfficeOptions(seeded ? "seeded" : "unseeded");
    // A profile folder that already has a user folder is never seeded.
    if (!seeded) fs::create_directories(options.profileFolder / "user");
    LibreOfficeProcessor office(options);
    office.StartNew();
    office.ShutDown();
    const fs::path user = options.profileFolder / "user";
    const std::string registry = ReadFile(user / "registrymodifications.xcu");
    ASSERT_FALSE(registry.empty());
    EXPECT_EQ(registry.find("OfficeRestartInProgress") == std::string::npos, seeded) << registry;
    EXPECT_EQ(!fs::exists(user / "GraphicsRenderTests.log"), seeded);
  }
}

}  // namespace
}  // namespace karbex::test
