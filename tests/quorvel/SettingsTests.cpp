#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"
#include "sdk/Analytics/StandInSettings.h"

namespace {

namespace fs = std::filesystem;
using Sdk::Analytics::StandInSettings;

TEST(StandInSettingsTest, TheShippedAssetLoadsWithoutComplaint) {
    StandInSettings::Reload();
    // The capture begins before Current, the call that reads the asset, so errors from reading are
    // counted.
    Engine::LogCapture log;
    const StandInSettings& settings = StandInSettings::Current();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(settings.firebaseDependencyStatus, "Available");
    EXPECT_GT(settings.firebaseDependencyCheckSeconds, 0.0f);
}

// One broken file and the error expected for it. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct BrokenFile {
    const char* name;
    const char* text;
    // What the error names after the file.
    const char* path;
};

// GoogleTest finds this by argument lookup and prints the short name; without it the struct would
// appear as raw bytes.
void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

// An assets folder of the test's own holding the stand-ins' settings as given.
class StandInSettingsFileTest : public ::testing::TestWithParam<BrokenFile> {
public:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        _root =
            fs::temp_directory_path() / ("tilekeep-standin-settings-" + std::to_string(::getpid()));
        fs::create_directories(_root / "Quorvel");
        Engine::Resources::SetRoot(_root);
        StandInSettings::Reload();
    }
    void TearDown() override {
        // The root is put back before Reload, so later tests read the shipped asset again and not
        // this folder, which is deleted last.
        Engine::Resources::SetRoot({});
        StandInSettings::Reload();
        fs::remove_all(_root);
    }
    void Write(const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before Current reads it.
        std::ofstream(_root / "Quorvel" / "AnalyticsSdkSettings.json") << text;
    }

private:
    fs::path _root;
};

// Runs once and without a parameter although the fixture has one, so GetParam must not be called
// here.
TEST_F(StandInSettingsFileTest, AbsentFieldsKeepTheirDefaults) {
    Write(R"({"facebook": {"initializeSucceeds": false}})");
    const StandInSettings& settings = StandInSettings::Current();
    EXPECT_FALSE(settings.facebookInitializeSucceeds);
    EXPECT_EQ(settings.facebookInitializeSeconds, 0.2f);
    EXPECT_EQ(settings.firebaseDependencyStatus, "Available");
}

TEST_P(StandInSettingsFileTest, ABrokenFieldIsNamedAndEveryDefaultIsUsed) {
    Write(GetParam().text);
    Engine::LogCapture log;
    const StandInSettings& settings = StandInSettings::Current();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             std::string("Quorvel/AnalyticsSdkSettings.json: ") + GetParam().path));
    EXPECT_EQ(settings.firebaseDependencyStatus, "Available");
    EXPECT_EQ(settings.firebaseDependencyCheckSeconds, 0.5f);
    // The UnknownStatus file sets this to false quite validly, yet the default true is expected,
    // because the error in the firebase group discards the facebook group too.
    EXPECT_TRUE(settings.facebookInitializeSucceeds);
}

// NoJson stops before a value, so there is no field to name and its empty path asks only for the
// file name in the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandInSettingsFileTest,
    ::testing::Values(BrokenFile{"UnknownStatus",
                                 R"({"firebase": {"dependencyStatus": "Maybe"},
                       "facebook": {"initializeSucceeds": false}})",
                                 "/firebase/dependencyStatus"},
                      BrokenFile{"NegativeLatency",
                                 R"({"firebase": {"dependencyCheckSeconds": -1}})",
                                 "/firebase/dependencyCheckSeconds"},
                      BrokenFile{"TextForASwitch", R"({"facebook": {"initializeSucceeds": "yes"}})",
                                 "/facebook/initializeSucceeds"},
                      BrokenFile{"GroupIsNoObject", R"({"firebase": [1]})", "/firebase"},
                      BrokenFile{"NoJson", R"({"firebase": )", ""}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

}  // namespace
