/*
 * Tests the simulator program from its command line to its output. Option tests go through
 * ParseOptions, which either fills a SimOptions or gives an exit code; match tests fill SimOptions
 * themselves and call RunMatch; a few go through SimMain to see exit codes and printed reports.
 * Trace lines and results are compared as exact text, so key order and number format are part of
 * the contract. Matches repeat for the same level, seed and options, on which the tests with fixed
 * seeds rely.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/runner/Names.h"
#include "app/sim/runner/SimMatch.h"
#include "app/sim/runner/TraceLine.h"
#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "tests/support/ScratchAssets.h"

namespace {

using Gameplay::Controllers::MatchEvent;
using Gameplay::Controllers::MatchEventKind;
using Gameplay::Model::Player;

// Puts the program name in front, as argv has it, and passes on the result of ParseOptions: no
// value means the options are good and the run may start, a number is the exit code to end with.
// The arguments are taken by value, so the caller's list stays as it was.
std::optional<int> Parse(std::vector<const char*> args, Sim::SimOptions& options,
                         std::string* errText = nullptr) {
    args.insert(args.begin(), "tilekeep-sim");
    std::ostringstream out;
    std::ostringstream err;
    auto code = Sim::ParseOptions(static_cast<int>(args.size()), args.data(), options, out, err);
    if (errText) *errText = err.str();
    return code;
}

TEST(SimOptionsTest, ReadsEveryOption) {
    Sim::SimOptions options;
    // "-4" has to be read as the value of --seed and not as another option, although it starts
    // with a dash.
    EXPECT_EQ(Parse({"--level", "3", "--seed", "-4", "--max-seconds", "12.5", "--autopilot",
                     "builder", "--board", "30", "--trace", "t.jsonl", "--data-dir", "d", "--json",
                     "--no-ads", "--offline"},
                    options),
              std::nullopt);
    EXPECT_FALSE(options.ads);
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(options.level, 3);
    EXPECT_EQ(options.seed, -4);
    EXPECT_DOUBLE_EQ(options.maxSeconds, 12.5);
    EXPECT_EQ(options.autopilot, Sim::AutopilotMode::Builder);
    EXPECT_DOUBLE_EQ(options.boardSeconds, 30.0);
    EXPECT_EQ(options.traceFile, "t.jsonl");
    EXPECT_EQ(options.dataDir, "d");
    EXPECT_TRUE(options.jsonOnly);
}

TEST(SimOptionsTest, DefaultsArePlainLevelOneForNineHundredSeconds) {
    Sim::SimOptions options;
    EXPECT_EQ(Parse({}, options), std::nullopt);
    EXPECT_EQ(options.level, 1);
    EXPECT_EQ(options.seed, 1);
    EXPECT_DOUBLE_EQ(options.maxSeconds, 900.0);
    EXPECT_EQ(options.autopilot, Sim::AutopilotMode::None);
    // Zero means that no boards are printed at intervals. It can only come from leaving the option
    // out, since "--board 0" is refused.
    EXPECT_EQ(options.boardSeconds, 0.0);
    EXPECT_FALSE(options.jsonOnly);
    EXPECT_TRUE(options.ads);
    EXPECT_FALSE(options.offline);
}

TEST(SimOptionsTest, ARunOfLevelsAndTheSecondChance) {
    struct Case {
        std::vector<const char*> args;
        Sim::SecondChance secondChance;
        int levels;
        Sim::AutopilotMode autopilot;
        bool takeOffers;
    };
    using Sim::AutopilotMode;
    using Sim::SecondChance;
    // The value of --second-chance is optional, so the parser has to look at the next word before
    // taking it: "--json" must stay an option of its own. A levels count of 0 means no run was
    // asked for; given explicitly, 0 is refused.
    const Case cases[] = {
        {{}, SecondChance::Decline, 0, AutopilotMode::None, false},
        // Alone, as the flag it was, at the end or before another option.
        {{"--second-chance"}, SecondChance::Accept, 0, AutopilotMode::None, false},
        {{"--second-chance", "--json"}, SecondChance::Accept, 0, AutopilotMode::None, false},
        {{"--second-chance", "decline"}, SecondChance::Decline, 0, AutopilotMode::None, false},
        // A run of levels is played by the player autopilot unless one is named.
        {{"--levels", "10", "--second-chance", "accept", "--take-offers"},
         SecondChance::Accept,
         10,
         AutopilotMode::Player,
         true},
        {{"--levels", "2", "--autopilot", "none"},
         SecondChance::Decline,
         2,
         AutopilotMode::None,
         false},
    };
    for (const Case& c : cases) {
        Sim::SimOptions options;
        ASSERT_EQ(Parse(c.args, options), std::nullopt) << c.args.size();
        EXPECT_EQ(options.secondChance, c.secondChance) << c.args.size();
        EXPECT_EQ(options.levels, c.levels);
        EXPECT_EQ(options.autopilot, c.autopilot);
        EXPECT_EQ(options.takeOffers, c.takeOffers);
    }
    for (std::vector<const char*> bad : {std::vector<const char*>{"--levels", "0"},
                                         {"--levels", "two"},
                                         {"--levels", "-3"},
                                         {"--second-chance", "maybe"}}) {
        Sim::SimOptions options;
        std::string err;
        EXPECT_EQ(Parse(bad, options, &err), 2) << bad[1];
        // The message has to name the option at fault, not only the bad value.
        EXPECT_NE(err.find(bad[0]), std::string::npos) << err;
    }
}

TEST(SimLevelsTest, ALostLevelIsPlayedAgainAndTheSecondChanceComesOncePerLevel) {
    struct Case {
        const char* secondChance;
        const char* seen;
    };
    // With nobody playing, level 8 is lost under this seed whether the second chance is declined
    // or accepted, so both turns of the run stay on level 8.
    for (const Case& c : {Case{"decline", "declined"}, Case{"accept", "watched"}}) {
        std::vector<const char*> args{
            "tilekeep-sim", "--level", "8",           "--seed", "7",
            "--levels",     "2",       "--autopilot", "none",   "--second-chance",
            c.secondChance};
        std::ostringstream out, err;
        ASSERT_EQ(Sim::SimMain(static_cast<int>(args.size()), args.data(), out, err), 0)
            << err.str();
        std::istringstream lines(out.str());
        std::vector<nlohmann::json> reports;
        // Each non-empty line of output must parse as JSON by itself: two match reports, then the
        // total of the run.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) reports.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(reports.size(), 3u) << out.str();
        for (int i = 0; i < 2; ++i) {
            // run_level counts the turns of the run from 1, while level is the level played, which
            // a loss leaves unchanged.
            EXPECT_EQ(reports[i]["run_level"], i + 1);
            EXPECT_EQ(reports[i]["level"], 8);
            EXPECT_EQ(reports[i]["result"], "loss");
            EXPECT_EQ(reports[i]["second_chance"], c.seen);
            // The rewarded ad is the price of the second chance: one is counted when it is
            // accepted and none when it is declined.
            EXPECT_EQ(reports[i]["ads"]["rewarded"], std::string(c.seen) == "watched" ? 1 : 0);
        }
        const nlohmann::json& total = reports[2];
        EXPECT_EQ(total["levels"], 2);
        EXPECT_EQ(total["lost"], 2);
        EXPECT_EQ(total["won"], 0);
        EXPECT_EQ(total["second_chances"][c.seen], 2);
        EXPECT_GT(total["analytics_events"]["appmetrica"], 0);
    }
}

TEST(SimOptionsTest, BadArgumentsGetTheUsageAndExitCodeTwo) {
    // Besides bad values, the list holds an unknown option, an option that lacks its value and a
    // stray word.
    const std::vector<std::vector<const char*>> cases = {
        {"--level", "0"},        {"--level", "two"}, {"--autopilot", "pilot"},
        {"--max-seconds", "-1"}, {"--board", "0"},   {"--seed", "1.5"},
        {"--frobnicate"},        {"--level"},        {"extra"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0]);
        Sim::SimOptions options;
        std::string err;
        EXPECT_EQ(Parse(args, options, &err), 2);
        EXPECT_NE(err.find("Usage"), std::string::npos) << err;
    }
}

TEST(SimOptionsTest, BadNumbersAreRefusedSayingWhatIsExpected) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // A readable number out of range and an unreadable one get different messages: "0" is told "1
    // or more", while "two" and 99999999999, too large for a 32-bit int, are told the range. "nan"
    // and "inf" need a check of their own, because both parse as doubles: nan compares false with
    // everything, so a test for "0 or less" would miss it, and inf is above 0.
    const Case cases[] = {
        {{"--level", "0"}, "tilekeep-sim: --level must be 1 or more, not \"0\""},
        {{"--level", "99999999999"}, "tilekeep-sim: --level must be a whole number from 1 to"},
        {{"--level", "two"}, "tilekeep-sim: --level must be a whole number from 1 to"},
        {{"--max-seconds", "0"}, "tilekeep-sim: --max-seconds must be a number of seconds above 0"},
        {{"--max-seconds", "nan"},
         "tilekeep-sim: --max-seconds must be a number of seconds above 0"},
        {{"--max-seconds", "inf"},
         "tilekeep-sim: --max-seconds must be a number of seconds above 0"},
        {{"--board", "nan"},
         "tilekeep-sim: --board must be a number of seconds above 0, not \"nan\""},
        {{"--board", "0"}, "tilekeep-sim: --board must be a number of seconds above 0"},
        {{"--seed", "1.5"}, "tilekeep-sim: --seed must be a whole number, not \"1.5\""},
        {{"--trace", ""}, "tilekeep-sim: --trace needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Sim::SimOptions options;
        std::string err;
        EXPECT_EQ(Parse(c.args, options, &err), 2);
        // Compares only the beginning, because the usage text may follow the message.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    }
}

TEST(SimOptionsTest, HelpExitsWithZeroAndShowsTheDefaults) {
    Sim::SimOptions options;
    const char* args[] = {"tilekeep-sim", "--help"};
    std::ostringstream out, err;
    // Zero, unlike no value, ends the program without a match. The help goes to the normal output,
    // not to the error stream.
    EXPECT_EQ(Sim::ParseOptions(2, args, options, out, err), 0);
    for (const char* shown : {"--level N=1", "--seed INT=1", "--max-seconds SECONDS=900", "=none"})
        EXPECT_NE(out.str().find(shown), std::string::npos) << shown << " in\n" << out.str();
}

TEST(SimNamesTest, TileCellsComeFromTheBuildersNames) {
    using Cell = std::optional<std::pair<int, int>>;
    // The whole name must fit: a missing half, a minus sign or anything after the second number
    // gives no cell, so other objects are not mistaken for tiles.
    const std::vector<std::pair<const char*, Cell>> cases = {
        {"Tile 3,8", std::pair{3, 8}},   {"Tile 0,0", std::pair{0, 0}},
        {"Tile 12,3", std::pair{12, 3}}, {"Tile 3", std::nullopt},
        {"Tile -1,2", std::nullopt},     {"Tile 3,8x", std::nullopt},
        {"Castle", std::nullopt},        {"Tile ,2", std::nullopt},
    };
    for (const auto& [name, cell] : cases) EXPECT_EQ(Sim::ParseTileCell(name), cell) << name;
}

TEST(SimTraceTest, EventsBecomeOneJsonObjectPerLine) {
    // MatchEvent has general fields whose meaning depends on the kind. For a conquest, player
    // becomes "from", other becomes "to" and amount becomes "coins". Keys without a value, here
    // tile and unit, are written as null and not left out.
    MatchEvent conquer;
    conquer.kind = MatchEventKind::Conquer;
    conquer.player = Player::None;
    conquer.other = Player::Red;
    conquer.amount = 1;
    EXPECT_EQ(Sim::TraceLine(conquer, 1.5, 1.25),
              R"({"t":1.5,"rt":1.25,"event":"conquer","tile":null,"from":"None","to":"Red",)"
              R"("unit":null,"coins":1})");

    // The same fields under other names: player is the "owner" of the fallen unit, other is "by"
    // and amount is "reward".
    MatchEvent kill;
    kill.kind = MatchEventKind::Kill;
    kill.unitType = Gameplay::Units::UnitType::Warrior;
    kill.player = Player::Main;
    kill.other = Player::Purple;
    kill.amount = 1;
    EXPECT_EQ(Sim::TraceLine(kill, 2.0, 2.0),
              R"({"t":2.0,"rt":2.0,"event":"kill","unit":"warrior","owner":"Main",)"
              R"("by":"Purple","reward":1})");

    MatchEvent build;
    build.kind = MatchEventKind::Build;
    build.player = Player::Yellow;
    build.buildingType = Gameplay::Buildings::BuildingType::SpyShelter;
    build.price = {15, 5};
    EXPECT_EQ(Sim::TraceLine(build, 0.0, 0.0),
              R"({"t":0.0,"rt":0.0,"event":"build","player":"Yellow","type":"spyShelter",)"
              R"("tile":null,"price":[15,5]})");

    // Damage names the kind of unit that did it; a building removed with its fallen player
    // says so.
    MatchEvent life;
    // Here amount is the number of lives left and unitType is the attacker, not a unit of the
    // owner.
    life.kind = MatchEventKind::Life;
    life.player = Player::Red;
    life.buildingType = Gameplay::Buildings::BuildingType::Castle;
    life.unitType = Gameplay::Units::UnitType::Spy;
    life.amount = 2;
    EXPECT_EQ(Sim::TraceLine(life, 0.0, 0.0),
              R"({"t":0.0,"rt":0.0,"event":"life","owner":"Red","type":"castle","tile":null,)"
              R"("lives":2,"unit":"spy"})");
    MatchEvent removed;
    // The detail text appears as "cause" here, as "how" for a castle farmer and as "result" at the
    // end of a match.
    removed.kind = MatchEventKind::Destroyed;
    removed.player = Player::Red;
    removed.other = Player::Main;
    removed.buildingType = Gameplay::Buildings::BuildingType::Farm;
    removed.detail = "elimination";
    EXPECT_EQ(Sim::TraceLine(removed, 0.0, 0.0),
              R"({"t":0.0,"rt":0.0,"event":"destroyed","owner":"Red","type":"farm","tile":null,)"
              R"("by":"Main","unit":null,"cause":"elimination"})");
    MatchEvent hidden;
    hidden.kind = MatchEventKind::CastleFarmer;
    hidden.player = Player::Main;
    hidden.other = Player::Red;
    hidden.detail = "hidden";
    EXPECT_EQ(Sim::TraceLine(hidden, 0.0, 0.0),
              R"({"t":0.0,"rt":0.0,"event":"castle_farmer","player":"Main","how":"hidden",)"
              R"("tile":null,"by":"Red"})");

    MatchEvent end;
    end.kind = MatchEventKind::End;
    end.detail = "win";
    // Times are rounded to six decimals, so 0.1234567 becomes 0.123457, and a whole number keeps
    // its ".0".
    EXPECT_EQ(Sim::TraceLine(end, 0.1234567, 3.0),
              R"({"t":0.123457,"rt":3.0,"event":"end","result":"win"})");
}

TEST(SimMatchTest, AShortMatchTimesOutWithBothPlayersReported) {
    // The level, seed and autopilot stay at their defaults, so nobody plays and neither castle may
    // fall within the five seconds.
    Sim::SimOptions options;
    options.maxSeconds = 5.0;
    options.boardSeconds = 2.0;
    std::ostringstream out;
    std::ostringstream err;
    const auto result = Sim::RunMatch(options, out, err);
    ASSERT_TRUE(result) << err.str();
    EXPECT_EQ(result->result, "timeout");
    EXPECT_GE(result->gameSeconds, 5.0);
    // The match stops on the first frame at or after the limit, so it overshoots by a few frames
    // at most. Five seconds at 60 frames a second are the 300 frames expected below.
    EXPECT_LT(result->gameSeconds, 5.05);
    EXPECT_NEAR(result->realSeconds, result->gameSeconds, 0.05);
    EXPECT_NEAR(static_cast<double>(result->frames), 300.0, 2.0);
    ASSERT_EQ(result->players.size(), 2u);
    EXPECT_EQ(result->players[0].player, Player::Main);
    EXPECT_EQ(result->players[1].player, Player::Red);
    for (const auto& p : result->players) {
        EXPECT_TRUE(p.alive);
        EXPECT_EQ(p.castleLives, 3);
        EXPECT_GE(p.tiles, 1);
    }
    // Boards at the start, at 2 and 4 seconds and at the end.
    const std::string boards = out.str();
    // Each search starts one past the last hit, so every heading is counted once: at 0, 2 and 4
    // seconds and at the end.
    int count = 0;
    for (std::size_t at = boards.find("board at"); at != std::string::npos;
         at = boards.find("board at", at + 1))
        ++count;
    EXPECT_EQ(count, 4) << boards;
    EXPECT_NE(boards.find("C"), std::string::npos);

    const std::string json = Sim::ResultJson(*result);
    // The front of the report is compared as text, which fixes the order of its first keys.
    EXPECT_EQ(json.rfind(R"({"level":1,"seed":1,"result":"timeout","game_seconds":)", 0), 0u)
        << json;
    EXPECT_NE(json.find(R"("players":{"Main":{"alive":true,"tiles":)"), std::string::npos);
}

// Two matches in which a castle on land its enemy had taken was retaken by its owner's warrior;
// they must keep their bookkeeping to the end.
TEST(SimMatchTest, CastlesRetakenByTheirOwnersKeepEveryInvariant) {
    for (const int seed : {4, 5}) {
        Sim::SimOptions options;
        options.level = 32;
        options.seed = seed;
        // Turns on the bookkeeping checks during the match. An empty invariantBreak means that
        // none of them failed.
        options.checkInvariants = true;
        options.jsonOnly = true;
        std::ostringstream out;
        std::ostringstream err;
        const auto result = Sim::RunMatch(options, out, err);
        ASSERT_TRUE(result) << err.str();
        EXPECT_EQ(result->invariantBreak, "") << "seed " << seed;
        // A decided match shows that the checks went on to a real end and were not cut off by the
        // time limit.
        EXPECT_NE(result->result, "timeout") << "seed " << seed;
    }
}

TEST(SimMatchTest, ALevelWithoutAFileIsAnErrorNotACrash) {
    // The scratch assets must exist before the removal, which deletes below whatever folder
    // Resources::Root() names at that moment.
    const Engine::ScratchAssets assets(Engine::ScratchAssets::Start::Shipped);
    std::filesystem::remove(Engine::Resources::Root() / "levels" / "Level 8.json");
    Sim::SimOptions options;
    options.level = 8;
    options.maxSeconds = 1.0;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_FALSE(Sim::RunMatch(options, out, err));
    EXPECT_NE(err.str().find("level 8 cannot be built"), std::string::npos) << err.str();
}

TEST(SimMatchTest, AnUnwritableTraceFileIsNamed) {
    Sim::SimOptions options;
    // The folder does not exist, so the file cannot even be opened, and the message has to contain
    // the path.
    options.traceFile = "/nonexistent-folder/trace.jsonl";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_FALSE(Sim::RunMatch(options, out, err));
    EXPECT_NE(err.str().find("/nonexistent-folder/trace.jsonl"), std::string::npos);
}

TEST(SimMatchTest, AFailingTraceWriteIsAFailure) {
    Sim::SimOptions options;
    // On Linux this device can be opened, but each write to it fails as if the disk were full. The
    // error therefore shows only once data is written or flushed, a different path from a file
    // that cannot be opened.
    options.traceFile = "/dev/full";
    options.maxSeconds = 2.0;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_FALSE(Sim::RunMatch(options, out, err));
    EXPECT_NE(err.str().find("cannot write the trace file \"/dev/full\""), std::string::npos)
        << err.str();
}

// A temporary folder, removed afterwards.
class TempFolder {
public:
    // The process id in the name keeps test programs running side by side apart. Removing the
    // folder first clears what a run that ended early under the same id may have left.
    explicit TempFolder(const char* name)
        : _path(std::filesystem::temp_directory_path() /
                (std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

TEST(SimMatchTest, AnUnwritableDataFolderIsSaidOnceAndTheMatchGoesOn) {
    TempFolder folder("tilekeep-sim-blocked");
    // An ordinary file stands where the data path needs a folder, so "blocker/data" cannot be
    // created. Unlike taking away permissions, this also holds when the tests run as root.
    std::ofstream(folder.path() / "blocker") << "x";
    Sim::SimOptions options;
    options.dataDir = (folder.path() / "blocker" / "data").string();
    options.maxSeconds = 30.0;
    std::ostringstream out;
    std::ostringstream err;
    Engine::LogCapture log;
    // Losing the stored progress is only a warning to the user: the match still has to return a
    // result.
    EXPECT_TRUE(Sim::RunMatch(options, out, err));
    const std::string said = err.str();
    EXPECT_EQ(said.rfind("tilekeep-sim: the progress will not be saved: cannot write", 0), 0u)
        << said;
    // Searches again from just behind the first hit. Finding nothing there means the message was
    // printed once, although a match may try to save several times.
    EXPECT_EQ(said.find("will not be saved", said.find("will not be saved") + 1), std::string::npos)
        << said;
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Prefs"));
}

TEST(SimMatchTest, AStoredNumberBeyondADoubleIsSetAsideNotFatal) {
    TempFolder folder("tilekeep-sim-prefs");
    // 1e400 is well-formed JSON but lies beyond the largest double, about 1.8e308, so the parser
    // reports an overflow instead of a syntax error.
    std::ofstream(folder.path() / "prefs.json") << R"({"CurrentLevel": 1e400, "Other": 3})";
    Sim::SimOptions options;
    options.dataDir = folder.path().string();
    options.maxSeconds = 1.0;
    std::ostringstream out;
    std::ostringstream err;
    Engine::LogCapture log;
    EXPECT_TRUE(Sim::RunMatch(options, out, err)) << err.str();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "number overflow parsing '1e400'"));
    // The unreadable file is kept under a name of its own, not deleted, and only one such copy may
    // appear.
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        setAside += entry.path().filename().string().starts_with("prefs.json.corrupt-");
    EXPECT_EQ(setAside, 1);
}

TEST(SimMainTest, ABrokenConfigurationEndsTheProgramWithTheReason) {
    Engine::ScratchAssets assets;
    // The text breaks off inside a key, so the configuration cannot be parsed.
    assets.Write("GameConfig.json", R"({"levelsCount": 40, "price)");
    const char* args[] = {"tilekeep-sim", "--max-seconds", "1"};
    std::ostringstream out;
    std::ostringstream err;
    // Exit code 1 stands for a run that failed, against 2 for bad arguments. The output stays
    // empty, so a reader of the reports never gets half of one.
    EXPECT_EQ(Sim::SimMain(3, args, out, err), 1);
    EXPECT_EQ(err.str().rfind("tilekeep-sim: GameConfig.json: not valid JSON", 0), 0u) << err.str();
    EXPECT_EQ(out.str(), "");
}

// The stand-in network draws from a generator of its own, so ads on, off or offline leave every
// draw of the match alone.
TEST(SimMatchTest, AdsChangeNothingOfTheMatch) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "tilekeep-sim-ads-test";
    fs::create_directories(folder);
    struct Run {
        const char* name;
        bool ads;
        bool offline;
    };
    std::vector<std::string> traces;
    std::vector<std::string> reports;
    // The first run, with ads on, is the yardstick for the other two. Seed, length and autopilot
    // are the same in all three, so a difference can only come from the ads.
    for (const Run run :
         {Run{"on", true, false}, Run{"off", false, false}, Run{"offline", true, true}}) {
        SCOPED_TRACE(run.name);
        Sim::SimOptions options;
        options.seed = 3;
        options.maxSeconds = 60.0;
        options.autopilot = Sim::AutopilotMode::Builder;
        options.ads = run.ads;
        options.offline = run.offline;
        options.traceFile = (folder / (std::string(run.name) + ".jsonl")).string();
        std::ostringstream out, err;
        const auto result = Sim::RunMatch(options, out, err);
        ASSERT_TRUE(result) << err.str();
        EXPECT_EQ(result->ads, run.ads);
        // This holds for the offline run too: requests are counted even when the network cannot be
        // reached.
        if (run.ads) {
            EXPECT_GT(result->adRequests, 0);
        }
        std::ifstream in(options.traceFile);
        traces.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A copy is levelled before it is compared: wall time differs from run to run, and the ads
        // flag differs by design. Everything else in the report has to match to the last
        // character.
        Sim::SimResult plain = *result;
        plain.wallSeconds = 0.0;
        plain.ads = false;
        reports.push_back(Sim::ResultJson(plain));
    }
    fs::remove_all(folder);
    // Without this check, three empty traces would count as equal.
    ASSERT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[1], traces[0]);
    EXPECT_EQ(traces[2], traces[0]);
    EXPECT_EQ(reports[1], reports[0]);
    EXPECT_EQ(reports[2], reports[0]);
}

}  // namespace
