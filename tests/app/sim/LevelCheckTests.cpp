/*
 * Checks the rules a level file must meet beyond being readable: castles that can reach each
 * other, tuning for each bot that plays, and a camera that shows the whole board. Small boards are
 * written as JSON, parsed by the real loader and handed to the checker. The last test runs the
 * checker over the shipped levels.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/sim/runner/LevelCheck.h"
#include "engine/runtime/Runtime.h"
#include "game/Content/LevelLoader.h"

namespace {

// A text that does not parse fails the test but still yields an empty level, so the caller can go
// on.
Content::LevelFile Parse(const std::string& text) {
    auto result = Content::LevelLoader::ParseText(text, "Level 4.json");
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? result.value() : Content::LevelFile{};
}

const char* kRed =
    R"("bots": {"red": {"checkTime": 5, "maxFarms": 1, "maxTowers": 1, "maxSpyShelters": 0}})";

TEST(LevelCheckTest, ASoundLevelHasNoProblem) {
    const auto level = Parse(std::string(R"({"cameraSize": 7, "tiles": ["R..", "...", "..M"],)") +
                             R"("contents": [{"at": [0, 0], "type": "castle"},)" +
                             R"({"at": [2, 2], "type": "castle"}],)" + kRed + "}");
    EXPECT_EQ(Sim::CheckLevelRules(level), std::vector<std::string>{});
}

TEST(LevelCheckTest, EachRuleNamesItsField) {
    struct Case {
        const char* what;
        std::string json;
        const char* problem;
    };
    const std::string castles =
        R"("contents": [{"at": [0, 0], "type": "castle"}, {"at": [2, 2], "type": "castle"}],)";
    // Each case spoils one thing in an otherwise sound 3x3 level, so exactly one problem may come
    // back. The 3.6 for the camera is (1.5 + 0.3) / 0.5: half the width plus the margin, over the
    // ratio.
    const Case cases[] = {
        {"walled-off opponent",
         std::string(R"({"cameraSize": 7, "tiles": ["R#.", "##.", "..M"],)") + castles + kRed + "}",
         "/contents: Red's castle at [0,0] cannot be reached from the human's castle"},
        {"bot without tuning",
         std::string(R"({"cameraSize": 7, "tiles": ["R..", "...", "..M"],)") + castles +
             R"("bots": {}})",
         "/bots: Red plays but has no tuning (checkTime 0)"},
        {"camera too small",
         std::string(R"({"cameraSize": 2, "tiles": ["R..", "...", "..M"],)") + castles + kRed + "}",
         "/cameraSize: 2 does not show the 3x3 board between the HUD bars of a portrait screen; "
         "it needs at least 3.6"},
    };
    for (const Case& c : cases) {
        const auto problems = Sim::CheckLevelRules(Parse(c.json));
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
        EXPECT_EQ(problems[0], c.problem) << c.what;
    }
}

TEST(LevelCheckTest, TheCameraMustShowTheWidestAndTheDeepestBoards) {
    // Eleven columns make half a width of 5.5, so the size needed is 11.6.
    const auto wide = Parse(std::string(R"({"cameraSize": 1, "tiles": ["R.........M"],)") +
                            R"("contents": [{"at": [0, 0], "type": "castle"},)" +
                            R"({"at": [10, 0], "type": "castle"}]})");
    // Half the width plus the margin, over the target ratio.
    EXPECT_NEAR(Sim::CameraSizeToFit(wide), (5.5f + 0.3f) / 0.5f, 1e-4f);
    std::string rows;
    // Builds 30 rows of one tile: "R" first, "M" last, "." between, with a comma in front of each
    // row but the first.
    for (int i = 0; i < 30; ++i) rows += i == 0 ? R"("R")" : i == 29 ? R"(,"M")" : R"(,".")";
    const auto deep = Parse(R"({"cameraSize": 1, "tiles": [)" + rows +
                            R"(], "contents": [{"at": [0, 0], "type": "castle"},)" +
                            R"({"at": [0, 29], "type": "castle"}]})");
    // The bottom bar is the taller: 15 rows below the centre at 45 degrees.
    EXPECT_NEAR(Sim::CameraSizeToFit(deep), 15.0f * 0.70710678f / 0.7f, 1e-3f);
}

TEST(LevelCheckTest, EveryShippedLevelPasses) {
    Engine::Runtime runtime;
    std::ostringstream out;
    EXPECT_EQ(Sim::CheckLevels(out), 0) << out.str();
    // The count is part of the check: adding or removing a level file means changing the 40.
    EXPECT_NE(out.str().find("check-levels: 40 levels, 0 problems"), std::string::npos)
        << out.str();
}

}  // namespace
