/*
 * Runs the Prefs store against real files, with a fresh temporary folder for each test. Most tests
 * write through the setters, then either parse the file themselves or call Reload, so that the
 * next read comes from the disk and not from memory. Damaged files must be moved aside with a
 * warning, and failed writes must leave the values usable in memory. Two tests fork: one lets
 * several writers compete for the same file, the other kills a child amid its saves and checks
 * that a complete file remains. Prefs is state of the whole process, so each test first sets its
 * folder.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Prefs;

// Gives an empty string when the file cannot be opened, so callers that care must tell a missing
// file from an empty one themselves.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file when this
// returns. It goes around Prefs, replaces the old content and reports no failure.
void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs out of each other's folders.
        folder = fs::temp_directory_path() /
                 ("tilekeep-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        Prefs::SetDataFolder(folder);
    }
    void TearDown() override {
        // Points the store elsewhere first, so that it no longer refers to the folder about to be
        // removed.
        Prefs::SetDataFolder(folder / "unused");
        fs::remove_all(folder);
    }
    fs::path File() const { return folder / "prefs.json"; }
    // Finds a damaged file that Prefs renamed, or nothing. With several of them it returns
    // whichever the directory lists first, so a test should leave at most one.
    std::optional<fs::path> SetAsideFile() const {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (name.rfind("prefs.json.corrupt-", 0) == 0) return entry.path();
        }
        return std::nullopt;
    }

    fs::path folder;
};

TEST_F(PrefsTest, ValuesKeepTheirTypeAndOtherTypesReadAsTheDefault) {
    Prefs::SetInt("level", 3);
    Prefs::SetFloat("volume", 0.3f);
    Prefs::SetString("name", "Quorvel é");

    EXPECT_EQ(Prefs::GetInt("level"), 3);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.3f);
    EXPECT_EQ(Prefs::GetString("name"), "Quorvel é");

    // Types are not converted: the stored integer 3 gives the default 9.5 when read as a float,
    // not 3.0.
    EXPECT_EQ(Prefs::GetFloat("level", 9.5f), 9.5f);
    EXPECT_EQ(Prefs::GetString("level", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);

    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_EQ(Prefs::GetInt("missing", 1), 1);

    // A key has one value: writing another type replaces it.
    Prefs::SetString("level", "x");
    EXPECT_EQ(Prefs::GetInt("level", -1), -1);
    EXPECT_EQ(Prefs::GetString("level"), "x");
}

TEST_F(PrefsTest, EveryWriteReachesTheFileAndSurvivesAReload) {
    struct Float {
        const char* key;
        float value;
    };
    const Float floats[] = {
        {"third", 0.3f}, {"whole", 2.0f}, {"huge", 1e20f}, {"tiny", 1e-30f}, {"negative", -7.25f}};
    Prefs::SetInt("CurrentLevel", 12);
    Prefs::SetInt("min", INT32_MIN);
    for (const Float& f : floats) Prefs::SetFloat(f.key, f.value);
    Prefs::SetString("quote", "say \"hi\"\n");

    // Written through at once, no Save() call: a person can read it too.
    const auto doc = nlohmann::json::parse(ReadAll(File()));
    EXPECT_EQ(doc["CurrentLevel"], 12);
    // A whole float needs to stay a float in the JSON, or it would come back as an integer and
    // GetFloat would return its default.
    EXPECT_TRUE(doc["whole"].is_number_float());
    // Widened to double, 0.3f would print as 0.30000001192092896; the file has to hold the short
    // form that still reads back as the same float.
    EXPECT_EQ(doc["third"].dump(), "0.3");

    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 12);
    EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
    // The default of -1 is none of the stored values, so a lost key cannot pass for a kept one.
    for (const Float& f : floats) EXPECT_EQ(Prefs::GetFloat(f.key, -1.0f), f.value) << f.key;
    EXPECT_EQ(Prefs::GetInt("whole", -1), -1);  // still a float after the round trip
    EXPECT_EQ(Prefs::GetString("quote"), "say \"hi\"\n");

    // Changing the folder also changes the values in view: the first folder's keys vanish and
    // return with it.
    Prefs::SetDataFolder(folder / "elsewhere");
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    Prefs::SetDataFolder(folder);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 12);
}

// A folder thrown away afterwards skips the waits for the disk, not the atomic replacement:
// every save still leaves one whole file and no temporary beside it.
TEST_F(PrefsTest, AThrowAwayFolderStillWritesWholeFilesThrough) {
    Prefs::SetDataFolder(folder, false);
    for (int i = 0; i < 20; ++i) {
        Prefs::SetInt("CurrentLevel", i);
        ASSERT_EQ(nlohmann::json::parse(ReadAll(File()))["CurrentLevel"], i);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory lists its entries in no fixed order. The lock file is expected to stay, while a
    // leftover temporary would appear as an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 19);
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAllPersist) {
    Prefs::SetInt("IsMusicOn", 0);
    Prefs::SetInt("IsSoundOn", 1);
    EXPECT_TRUE(Prefs::HasKey("IsMusicOn"));
    EXPECT_FALSE(Prefs::HasKey("isMusicOn"));

    Prefs::DeleteKey("IsMusicOn");
    // Deleting a key that does not exist does nothing and does not disturb the others.
    Prefs::DeleteKey("never there");
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("IsMusicOn"));
    // The default 1 differs from the 0 stored before, so getting 1 shows that the deletion reached
    // the file.
    EXPECT_EQ(Prefs::GetInt("IsMusicOn", 1), 1);
    EXPECT_TRUE(Prefs::HasKey("IsSoundOn"));

    Prefs::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("IsSoundOn"));
    // DeleteAll keeps the file and writes an empty object into it.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(File())), nlohmann::json::object());
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStoreWithoutWarnings) {
    LogCapture log;
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(fs::exists(File()));  // reading writes nothing
}

TEST_F(PrefsTest, CorruptFileIsSetAsideWithAWarningAndTheStoreStartsEmpty) {
    // Entries with a NUL pass their length, or the string would end there. The last one is 19
    // bytes of valid object, the NUL and "{}", 22 in all, and is refused although its beginning
    // would parse. "[1, 2, 3]" is valid JSON, but the store needs an object at the top.
    const std::string contents[] = {
        "{\"CurrentLevel\": 4, \"IsMusicOn\"",  // cut off mid-write
        "",
        "[1, 2, 3]",
        std::string("\x00\xff\x13garbage", 10),
        // Each of these once aborted or crashed every start of the game.
        "{\"CurrentLevel\": 1e400}",
        "{\"k\": " + std::string(60000, '[') + std::string(60000, ']') + "}",
        "{\"CurrentLevel\": 4, \"CurrentLevel\": 5}",
        std::string("{\"CurrentLevel\": 4}\0{}", 22),
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(testing::PrintToString(content));
        // Clears out the file set aside in the previous round, which SetAsideFile might otherwise
        // return in place of the new one.
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
        WriteAll(File(), content);
        Prefs::Reload();

        // The capture starts after Reload and still sees the warning, because the file is read at
        // the first access and not by Reload itself.
        LogCapture log;
        EXPECT_EQ(Prefs::GetInt("CurrentLevel", -1), -1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));

        const auto aside = SetAsideFile();
        ASSERT_TRUE(aside.has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, aside->string()));
        // The damaged file is kept byte for byte under its new name, so nothing a player had is
        // lost.
        EXPECT_EQ(ReadAll(*aside), content);
        EXPECT_FALSE(fs::exists(File()));

        // New saves work and the next start reads them without complaint.
        Prefs::SetInt("CurrentLevel", 5);
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 5);
        // The same capture is still open, so a count of 1 means that neither the save nor the
        // second load warned again.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}

TEST_F(PrefsTest, UnreadableFileIsSetAsideToo) {
    // The path exists but cannot be read as a file. It has to be moved out of the way, or the
    // later save could not put a file there.
    fs::create_directory(File());  // a folder where the file should be
    LogCapture log;
    EXPECT_FALSE(Prefs::HasKey("x"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));
    EXPECT_TRUE(SetAsideFile().has_value());
    Prefs::SetInt("x", 1);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
}

TEST_F(PrefsTest, UnusableEntriesAreSkippedByNameAndTheRestLoads) {
    // 10000000000 does not fit a 32-bit integer and 1e300 does not fit a float; a boolean and a
    // list are no types the store holds.
    WriteAll(File(), R"({"good": 1, "flag": true, "big": 10000000000, "list": [1], "f": 1e300,
                        "text": "ok"})");
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    EXPECT_EQ(Prefs::GetString("text"), "ok");
    for (const char* key : {"flag", "big", "list", "f"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("/") + key)) << key;
    }
    // Single bad entries cost only themselves; the file stays in place, unlike one that cannot be
    // parsed.
    EXPECT_FALSE(SetAsideFile().has_value());
}

TEST_F(PrefsTest, WriteFailureLogsTheFileAndNeverThrows) {
    // A regular file where a folder should be: fails even for root.
    WriteAll(folder / "blocker", "x");
    // No folder can be created below a regular file, so each write to this target fails.
    const fs::path target = folder / "blocker" / "data";
    Prefs::SetDataFolder(target);
    LogCapture log;
    EXPECT_NO_THROW(Prefs::SetInt("CurrentLevel", 2));
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (target / "prefs.json").string()));
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);  // still there for this run
}

TEST_F(PrefsTest, AnUnwritableFolderIsToldOnceAndNotOnEverySave) {
    WriteAll(folder / "blocker", "x");
    const fs::path target = folder / "blocker" / "data";
    Prefs::SetDataFolder(target);
    LogCapture log;
    // Asking for the problem returns it as text naming the file. The failing saves that follow
    // then log no error, unlike in the test above, where nobody asked first.
    const std::string problem = Prefs::WriteProblem();
    EXPECT_NE(problem.find((target / "prefs.json").string()), std::string::npos) << problem;
    for (int i = 0; i < 3; ++i) Prefs::SetInt("CurrentLevel", i);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);

    // Once the folder can be written, the changes made meanwhile reach the file.
    fs::remove(folder / "blocker");
    // An empty answer means the folder can be written again. No setter runs after this point, so
    // the 2 held in memory has to be written here or by Reload, not dropped.
    EXPECT_EQ(Prefs::WriteProblem(), "");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
}

TEST_F(PrefsTest, ASaveKeepsWhatAnotherProcessStoredAndThisOneDidNotChange) {
    Prefs::SetInt("mine", 1);
    Prefs::SetInt("gone", 1);
    // Another process writes the file meanwhile.
    WriteAll(File(), R"({"mine": 1, "gone": 1, "theirs": 7, "shared": 3})");
    // A save applies this process's own changes to the file as it is now. Writing out the whole
    // memory copy would lose "theirs" and "shared", which this process has not seen yet.
    Prefs::SetInt("mine", 2);
    // A deletion counts as a change too; otherwise the merge would bring "gone" back from the
    // file.
    Prefs::DeleteKey("gone");
    const auto doc = nlohmann::json::parse(ReadAll(File()));
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"mine": 2, "theirs": 7, "shared": 3})"));
    // And this process sees them from then on.
    EXPECT_EQ(Prefs::GetInt("theirs"), 7);
}

// Writers at once on one folder, as several games or sims started together: every key each
// stored survives, and the file is never seen empty, half-written or set aside.
TEST_F(PrefsTest, ConcurrentWritersLoseNoKeyAndNeverLeaveABrokenFile) {
    constexpr int kWriters = 8;
    constexpr int kKeys = 20;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A failed expectation in the child would not reach the parent, so the child reports
            // through its exit code: 1 if anything was logged. It leaves with _exit, because
            // returning would run TearDown and delete the folder under the other writers.
            LogCapture log;
            Prefs::Reload();
            for (int k = 0; k < kKeys; ++k) {
                Prefs::SetInt("w" + std::to_string(w) + "-" + std::to_string(k), k);
                // Every writer fights over this one key. Which value wins depends on timing, so
                // the end of the test does not check it.
                Prefs::SetInt("shared", w);
            }
            ::_exit(log.Entries().empty() ? 0 : 1);
        }
        children.push_back(child);
    }
    // Meanwhile a reader keeps opening the file.
    int reads = 0;
    std::string broken;
    // -1 marks a child not yet collected. Collecting it overwrites the mark with its status, so it
    // is not waited for twice.
    std::vector<int> statuses(kWriters, -1);
    for (int running = kWriters; running > 0;) {
        for (int w = 0; w < kWriters; ++w) {
            // With WNOHANG the call returns 0 while the child still runs, and the loop goes on
            // reading the file in the meantime.
            if (statuses[w] == -1 && ::waitpid(children[w], &statuses[w], WNOHANG) == children[w])
                --running;
        }
        // Until the first writer has saved there is no file yet, which is not a broken one.
        if (!fs::exists(File())) continue;
        const std::string text = ReadAll(File());
        ++reads;
        // Only the first broken text is kept, for the failure message.
        if (!nlohmann::json::accept(text) && broken.empty())
            broken = text.empty() ? "(empty)" : text;
    }
    EXPECT_EQ(broken, "");
    // Without at least one read, the check for broken texts would have passed without testing
    // anything.
    EXPECT_GT(reads, 0);
    for (int w = 0; w < kWriters; ++w)
        EXPECT_TRUE(WIFEXITED(statuses[w]) && WEXITSTATUS(statuses[w]) == 0)
            << "writer " << w << " logged or failed";

    Prefs::Reload();
    LogCapture log;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(Prefs::GetInt("w" + std::to_string(w) + "-" + std::to_string(k), -1), k)
                << "writer " << w << " key " << k;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(SetAsideFile().has_value());
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
}

// JSON has no way to write NaN or infinity. Each attempt logs one error and leaves the key unset.
TEST_F(PrefsTest, NonFiniteFloatIsRefused) {
    LogCapture log;
    Prefs::SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("volume", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(Prefs::HasKey("volume"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(PrefsTest, DataFolderFollowsTheEnvironment) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // TILEKEEP_DATA_DIR is used as it stands, while XDG_DATA_HOME gets "tilekeep" appended and
    // HOME gets ".local/share/tilekeep". The first row sets all three to show which one wins.
    const Case cases[] = {
        {"/d/data", "/d/xdg", "/d/home", "/d/data"},
        {nullptr, "/d/xdg", "/d/home", "/d/xdg/tilekeep"},
        {"", "/d/xdg", "/d/home", "/d/xdg/tilekeep"},
        {nullptr, nullptr, "/d/home", "/d/home/.local/share/tilekeep"},
    };
    const char* names[] = {"TILEKEEP_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    // An empty optional records that a variable was not set, so the end can unset it again and not
    // leave it as an empty one.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;

    for (const Case& c : cases) {
        const char* values[] = {c.dataDir, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        }
        // An empty path drops the folder chosen in SetUp and makes the store work it out from the
        // environment again.
        Prefs::SetDataFolder({});
        EXPECT_EQ(Prefs::DataFolder(), c.expected);
        EXPECT_EQ(Prefs::FilePath(), c.expected / "prefs.json");
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            ::setenv(names[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

// Content that tells from itself whether it is complete: "<n>:" and a run of one letter whose
// length grows with n.
std::string Payload(int n) {
    // For n = 28 this is "28:" and 64 + 28 * 40 = 1184 times the letter c, as 28 % 26 is 2. The
    // longest run is 64 + 2999 * 40 = 120024 letters, so saves vary from small to large.
    return std::to_string(n) + ":" +
           std::string(64 + static_cast<std::size_t>(n % 3000) * 40,
                       static_cast<char>('a' + n % 26));
}

// Reads the number and builds the whole payload again to compare, so a cut or mixed text gives
// nothing. The part before the colon has to start with a number, or stoi throws.
std::optional<int> PayloadNumber(const std::string& payload) {
    const auto colon = payload.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const int n = std::stoi(payload.substr(0, colon));
    if (payload != Payload(n)) return std::nullopt;
    return n;
}

TEST_F(PrefsTest, KilledDuringABurstOfSavesLeavesTheOldOrANewCompleteFile) {
    Prefs::SetString("payload", Payload(0));
    int last = 0;
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on the scheduler.
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> delayMicros(0, 2000);
    int changed = 0;

    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // Numbers keep rising over the rounds, so content left from an earlier round is always
        // below first and cannot pass as this child's save.
        const int first = last + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The bound lets the child end by itself if the parent never gets to kill it.
            for (int n = first; n < first + 100000; ++n) {
                Prefs::SetString("payload", Payload(n));
                Prefs::SetInt("round", round);
                // The byte is sent once, after the first payload is stored; from then on the
                // parent may kill at any moment.
                if (n == first) {
                    const char byte = 1;
                    [[maybe_unused]] auto w = ::write(ready[1], &byte, 1);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        // The parent's write end has to be closed before the read: if the child dies without
        // sending its byte, the read then returns 0 and does not block forever.
        char byte = 0;
        // The child has saved once: the old content of this round is Payload(first) or later.
        const bool childSaved = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is collected it can no longer touch the file, so the reads below see its
        // final state.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Checked only after the kill and the wait, so a failing round leaves no child behind.
        ASSERT_TRUE(childSaved) << "round " << round;

        const std::string text = ReadAll(File());
        ASSERT_FALSE(text.empty()) << "round " << round;
        nlohmann::json doc;
        ASSERT_NO_THROW(doc = nlohmann::json::parse(text)) << "round " << round;
        ASSERT_TRUE(doc["payload"].is_string()) << "round " << round;
        const auto n = PayloadNumber(doc["payload"].get<std::string>());
        ASSERT_TRUE(n.has_value()) << "round " << round << ": half-written payload";
        // The first save was finished before the kill, so falling back to anything older would
        // mean a completed save was lost.
        ASSERT_GE(*n, first) << "round " << round;
        // Counts the rounds in which the child got at least one payload further than its first.
        changed += *n > first;

        // The parent's store reads the same without a warning.
        LogCapture log;
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetString("payload"), doc["payload"].get<std::string>());
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        last = *n;
    }
    // Otherwise every kill landed before a second save and nothing was tested mid-write.
    EXPECT_GT(changed, 0);
}

}  // namespace
