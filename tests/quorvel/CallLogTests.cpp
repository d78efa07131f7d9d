/*
 * Writes through one call log while two data folders take turns as the current one, then reads
 * each folder back and compares its lines in order. The data folder is shared through static
 * calls, so the test keeps the earlier value and restores it before removing its temporary
 * folders.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "sdk/Analytics/CallLog.h"
#include "tests/quorvel/AnalyticsFiles.h"

namespace AnalyticsTests {
namespace {

namespace fs = std::filesystem;

// Each line lands in the data folder current when it is written, however often the folder
// changes between lines and back.
TEST(CallLogTest, EachLineGoesToTheDataFolderOfItsMoment) {
    const fs::path saved = Engine::Prefs::DataFolder();
    const fs::path root =
        fs::temp_directory_path() / fmt::format("tilekeep-calllog-{}", ::getpid());
    fs::remove_all(root);
    const fs::path a = root / "a";
    const fs::path b = root / "b";
    Sdk::Analytics::CallLog log("calls.jsonl");
    // Folder a comes back after b, so a log that held on to its first path, or emptied a file on
    // returning to it, would fail. Folder a must end with 1, 2, 4 and b with 3, 5.
    const std::vector<std::pair<fs::path, int>> writes = {{a, 1}, {a, 2}, {b, 3}, {a, 4}, {b, 5}};
    for (const auto& [folder, n] : writes) {
        Engine::Prefs::SetDataFolder(folder, false);
        EXPECT_EQ(log.Path(), folder / "analytics" / "calls.jsonl");
        log.Write({{"n", n}});
    }
    Engine::Prefs::SetDataFolder(a, false);
    EXPECT_EQ(AnalyticsLines("calls.jsonl"),
              (std::vector<std::string>{R"({"n":1})", R"({"n":2})", R"({"n":4})"}));
    Engine::Prefs::SetDataFolder(b, false);
    EXPECT_EQ(AnalyticsLines("calls.jsonl"),
              (std::vector<std::string>{R"({"n":3})", R"({"n":5})"}));
    Engine::Prefs::SetDataFolder(saved);
    fs::remove_all(root);
}

}  // namespace
}  // namespace AnalyticsTests
