/*
 * Checks the balance figures from the bottom up: median and rank correlation, the reading of one
 * match line, and the report that gathers matches by level and autopilot. The report tests share
 * the eight records of TwoLevels, small enough to work out each expected rate, median and verdict
 * by hand. The same report then feeds the target checks, the Markdown page and the SVG chart.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/sim/balance/BalanceReport.h"

namespace {

using namespace Sim::Balance;

// With an even count the median is the mean of the middle two: 1, 2, 3, 4 gives 2.5. An empty
// series gives 0.
TEST(BalanceStatisticsTest, MedianAndSpearmanOnKnownSeries) {
    EXPECT_EQ(Median({}), 0.0);
    EXPECT_EQ(Median({5.0, 1.0, 3.0}), 3.0);
    EXPECT_EQ(Median({4.0, 1.0, 3.0, 2.0}), 2.5);

    // Spearman returns an optional. In the tied case the deviations from the mean rank 2.5 are -1,
    // -1, 0.5, 1.5 against -1.5, -0.5, 0.5, 1.5, so the result is 4.5 / sqrt(4.5 * 5) = 0.9487.
    EXPECT_NEAR(*Spearman({1, 2, 3, 4}, {10, 20, 30, 40}), 1.0, 1e-12);
    EXPECT_NEAR(*Spearman({1, 2, 3, 4}, {0.9, 0.5, 0.4, 0.1}), -1.0, 1e-12);
    // Ties share their mean rank: y ranks 1.5, 1.5, 3, 4 against 1..4.
    EXPECT_NEAR(*Spearman({1, 2, 3, 4}, {0.2, 0.2, 0.5, 0.7}), 0.9486832980505138, 1e-12);
    // No value comes back where a correlation is undefined: equal values, a single pair, or series
    // of different lengths.
    EXPECT_FALSE(Spearman({1, 2, 3}, {0.5, 0.5, 0.5}));  // no spread
    EXPECT_FALSE(Spearman({1}, {0.5}));
    EXPECT_FALSE(Spearman({1, 2}, {0.5}));
}

TEST(BalanceRecordTest, ReadsTheSimsLineAndRefusesOthers) {
    std::string error;
    const auto record = ParseRecord(
        R"({"autopilot":"player","level":9,"seed":4,"result":"loss","game_seconds":201.5,)"
        R"("frames":12090,"decided_by":"Red warrior","players":{}})",
        error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->autopilot, "player");
    EXPECT_EQ(record->level, 9);
    EXPECT_EQ(record->seed, 4);
    EXPECT_EQ(record->result, "loss");
    EXPECT_EQ(record->gameSeconds, 201.5);
    EXPECT_EQ(record->decidedBy, "Red warrior");

    for (const char* bad : {"not json", "[1]", R"({"level":1})",
                            R"({"autopilot":"none","level":1,"seed":1,"result":"draw",)"
                            R"("game_seconds":1})"}) {
        // Cleared each time, so every refusal has to give its own reason.
        error.clear();
        EXPECT_FALSE(ParseRecord(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

MatchRecord Match(const std::string& pilot, int level, int seed, const std::string& result,
                  double seconds, const std::string& by = {}) {
    return {pilot, level, seed, result, seconds, by};
}

// Two levels, two seeds each: the introduction level is lost once, the cycle level is won once.
std::vector<MatchRecord> TwoLevels() {
    return {
        Match("player", 1, 1, "win", 100),   Match("player", 1, 2, "loss", 300, "Red warrior"),
        Match("player", 8, 1, "win", 200),   Match("player", 8, 2, "timeout", 900),
        Match("none", 1, 1, "timeout", 900), Match("none", 1, 2, "timeout", 900),
        Match("none", 8, 1, "win", 50),      Match("none", 8, 2, "loss", 60, "Red"),
    };
}

TEST(BalanceReportTest, SummarisesEachLevelAndAutopilot) {
    // The autopilots come out sorted by name, although the records begin with "player". Its level
    // 1 matches last 100 and 300 seconds with one win, hence a rate of 0.5, a median of 200 and a
    // longest of 300.
    const Report report = Report::Build(TwoLevels(), {{1, {7, 9, 60, 2, ""}}});
    EXPECT_EQ(report.seeds, 2);
    EXPECT_EQ(report.autopilots, (std::vector<std::string>{"none", "player"}));
    const LevelFigures& first = report.levels.at(1).at("player");
    EXPECT_EQ(first.WinRate(), 0.5);
    EXPECT_EQ(first.medianSeconds, 200.0);
    EXPECT_EQ(first.longestSeconds, 300.0);
    EXPECT_EQ(first.lossesBy.at("Red warrior"), 1);
    EXPECT_EQ(report.levels.at(8).at("player").TimeoutShare(), 0.5);
}

TEST(BalanceReportTest, EachTargetIsJudgedWithItsFigures) {
    const Report report = Report::Build(TwoLevels(), {});
    const std::vector<std::string> lines = report.CheckTargets(Targets{});
    ASSERT_EQ(lines.size(), 6u);
    // rfind with position 0 matches only at the start of the line. Level 1 was won once in two
    // matches, 50 %, so it misses the 90 % target.
    EXPECT_EQ(lines[0].rfind("FAIL levels 1-7 won in at least 90 %", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("misses: 1"), std::string::npos);
    EXPECT_EQ(lines[1].rfind("PASS levels 8 on won in 25-90 %", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("FAIL win rate falls", 0), 0u) << lines[2];  // one level: no rank
    EXPECT_EQ(lines[3].rfind("FAIL median match", 0), 0u) << lines[3];    // level 8: 550 s
    EXPECT_NE(lines[3].find("misses: 8"), std::string::npos);
    // The share counts the player autopilot's matches only: three of its four end before 900 s.
    EXPECT_EQ(lines[4].rfind("FAIL 75.0 % of matches end before 900 s", 0), 0u) << lines[4];
    // Level 8 is the miss because one of its matches is won with the autopilot "none".
    EXPECT_EQ(lines[5].rfind("FAIL with nobody playing", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find("misses: 8"), std::string::npos);
}

TEST(BalanceReportTest, ThePageHoldsEveryLevelAndTheChartEveryAutopilot) {
    const Report report = Report::Build(TwoLevels(), {{8, {9, 12, 100, 3, "notes"}}});
    std::ostringstream page;
    WriteMarkdown(report, Targets{}, "winrate.svg", page);
    // Level 1 has no board facts, so its size is "?" and its count 0. In the level 8 row the "-"
    // stands because a timeout is not counted as a loss.
    EXPECT_NE(page.str().find("| 1 | ? | 0 | 0 % | 50 % | 200 | 300 | 0 % | Red warrior 1 |"),
              std::string::npos)
        << page.str();
    EXPECT_NE(page.str().find("| 8 | 9x12 (100 tiles) | 3 | 50 % | 50 % | 550 | 900 | 50 % | - |"),
              std::string::npos)
        << page.str();
    EXPECT_NE(page.str().find("![win rate by level](winrate.svg)"), std::string::npos);

    std::ostringstream svg;
    WriteSvgChart(report, Targets{}, svg);
    const std::string chart = svg.str();
    EXPECT_EQ(chart.rfind("<svg ", 0), 0u);
    EXPECT_NE(chart.find("</svg>"), std::string::npos);
    // One polyline is drawn for each autopilot, here "none" and "player".
    int lines = 0;
    for (auto at = chart.find("<polyline"); at != std::string::npos;
         at = chart.find("<polyline", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2);
}

}  // namespace
