/*
 * Runs the asset loader against a small folder tree built anew for each test in the temp
 * directory. The fixture writes the files, points the static root at the assets folder and
 * afterwards resets the root and deletes the tree. Tests load by name relative to that root and
 * use a log capture to check which failures are reported, since a failed load gives an empty
 * result plus an error entry.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Resources;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests running in parallel from sharing a tree.
        top = fs::temp_directory_path() /
              ("tilekeep-resources-" + std::to_string(::getpid()) + "-" + info->name());
        // A run that ended early may have left a folder with the same name.
        fs::remove_all(top);
        root = top / "assets";
        // Makes the parent folders too. This must come before the writes, as an ofstream doesn't
        // create folders.
        fs::create_directories(root / "Quorvel" / "FakeAd");
        Write(root / "Level 8.json", R"({"cameraSize": 5, "tiles": []})");
        Write(root / "Level 1.json.bak", "not this one");
        Write(root / "Quorvel" / "QVSettings.json", R"({"appKey": "abc"})");
        // The explicit length of 6 is needed because the text holds a zero byte. Without it the
        // string would stop after the G, at 4 bytes.
        Write(root / "Quorvel" / "FakeAd" / "banner.png", std::string("\x89PNG\0\1", 6));
        Write(root / "notes.txt", "hello\n");
        Write(root / "broken.json", "{\n  \"a\": 1,\n  oops\n}\n");
        // Lies beside the assets folder, not in it, so that names leading outside have a real file
        // to reach.
        Write(top / "secret.json", R"({"secret": true})");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The root is static and outlives the test, so it is cleared before its folder goes.
        Resources::SetRoot({});
        fs::remove_all(top);
    }
    static void Write(const fs::path& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path top, root;
};

TEST_F(ResourcesTest, LoadsJsonByNameIncludingSubfolders) {
    LogCapture log;
    const auto level = Resources::LoadJson("Level 8");
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ((*level)["cameraSize"], 5);
    const auto settings = Resources::LoadJson("Quorvel/QVSettings");
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ((*settings)["appKey"], "abc");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, LoadFindsTheFileWhateverItsExtension) {
    const auto notes = Resources::Load("notes");
    ASSERT_TRUE(notes.has_value());
    EXPECT_EQ(notes->text(), "hello\n");
    EXPECT_EQ(notes->path, root / "notes.txt");

    const auto picture = Resources::LoadBytes("Quorvel/FakeAd/banner");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), 6u);
    // Holds only if the bytes are unsigned: as a signed char, 0x89 would read as -119.
    EXPECT_EQ((*picture)[0], 0x89);

    // "Level 1.json.bak" is not "Level 1" with an extension.
    LogCapture log;
    EXPECT_FALSE(Resources::Load("Level 1").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Level 1"));

    EXPECT_EQ(Resources::LoadText("notes", "txt"), Resources::LoadText("notes", ".txt"));
    EXPECT_EQ(Resources::Path("Level 8", "json"), root / "Level 8.json");
}

TEST_F(ResourcesTest, UnknownNameLogsAnErrorNamingItAndGivesNothing) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("Level 99").has_value());
    // LoadJson adds the extension before it looks, so the message has the full file name, while
    // LoadText without an extension reports the bare name.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Level 99.json\""));
    EXPECT_FALSE(Resources::LoadText("Quorvel/Missing").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quorvel/Missing"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    // Path is a question, not a load: no error for a missing file.
    log.Clear();
    EXPECT_FALSE(Resources::Path("Level 99", ".json").has_value());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, NamesLeavingTheAssetsFolderAreRefused) {
    // Three of these, the first two and the absolute path built from top, lead to the existing
    // secret.json once the extension is added. Their refusal therefore can't be mistaken for a
    // missing file.
    const std::string names[] = {"../secret",
                                 "Quorvel/../../secret",
                                 "..",
                                 "/etc/passwd",
                                 (top / "secret").string(),
                                 "Quorvel\\..\\..\\secret",
                                 ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson(name).has_value());
        EXPECT_FALSE(Resources::Path(name, ".json").has_value());
        // One error from each call: Path stays silent about a missing file but does report a
        // refused name.
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    }
}

TEST_F(ResourcesTest, ParseErrorNamesTheFileAndThePosition) {
    LogCapture log;
    EXPECT_FALSE(Resources::LoadJson("broken").has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (root / "broken.json").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "line 3"));
}

TEST_F(ResourcesTest, RootComesFromTheEnvironmentUnlessSet) {
    const char* saved = std::getenv("TILEKEEP_ASSETS");
    // Copied because setenv may invalidate the pointer getenv returned. After this, saved only
    // tells whether the variable was set, so that an unset one is not restored as empty.
    const std::string savedValue = saved ? saved : "";
    ::setenv("TILEKEEP_ASSETS", root.c_str(), 1);
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), root);
    EXPECT_TRUE(Resources::LoadJson("Level 8").has_value());

    // The variable still points to the assets folder here, so this shows that an explicit root
    // wins over it.
    Resources::SetRoot(top);
    EXPECT_EQ(Resources::Root(), top);
    EXPECT_TRUE(Resources::LoadJson("secret").has_value());
    if (saved)
        ::setenv("TILEKEEP_ASSETS", savedValue.c_str(), 1);
    else
        ::unsetenv("TILEKEEP_ASSETS");
}

}  // namespace
