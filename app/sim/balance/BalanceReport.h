#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Sim::Balance {

// One match as the sim reported it, with the autopilot that played it.
struct MatchRecord {
    std::string autopilot;
    int level = 0;
    int seed = 0;
    std::string result;  // "win", "loss" or "timeout"
    double gameSeconds = 0.0;
    std::string decidedBy;  // a loss: who took the castle, and with what
};

// Reads one JSON line of the sim's report (with an "autopilot" field added); none with the
// reason in `error` when the line is not such a report.
std::optional<MatchRecord> ParseRecord(const std::string& line, std::string& error);

// The figures of one level under one autopilot.
struct LevelFigures {
    int matches = 0;
    int wins = 0;
    int timeouts = 0;
    double medianSeconds = 0.0;
    double longestSeconds = 0.0;
    std::map<std::string, int> lossesBy;  // what decided the losses, counted

    double WinRate() const { return matches ? static_cast<double>(wins) / matches : 0.0; }
    double TimeoutShare() const { return matches ? static_cast<double>(timeouts) / matches : 0.0; }
};

LevelFigures Summarise(const std::vector<MatchRecord>& matches);

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);
// Spearman's rank correlation, ties given their mean rank; none with fewer than two pairs or
// when either side has no spread.
std::optional<double> Spearman(const std::vector<double>& x, const std::vector<double>& y);

// What a level file says about itself, for the table.
struct LevelInfo {
    int columns = 0;
    int rows = 0;
    int tiles = 0;
    int players = 0;
    std::string notes;
};

// The goals the levels are tuned to; the report says which hold.
struct Targets {
    int introductionLevels = 7;  // levels 1..7: played once
    double introductionWinRate = 0.9;
    double cycleMinWinRate = 0.25, cycleMaxWinRate = 0.9;
    double maxSpearman = -0.6;
    double minMedianSeconds = 90.0, maxMedianSeconds = 480.0;
    double longMatchSeconds = 900.0, shareEndedBeforeLong = 0.99;
    double maxIdleWinRate = 0.1;  // with nobody playing, after the tutorial levels
    int tutorialLevels = 2;
    std::string measuredBy = "player";
};

// Every level's figures by autopilot.
struct Report {
    std::vector<std::string> autopilots;
    std::map<int, std::map<std::string, LevelFigures>> levels;
    std::map<int, LevelInfo> info;
    int seeds = 0;

    static Report Build(const std::vector<MatchRecord>& matches, std::map<int, LevelInfo> info);
    // One line per target, "PASS ..." or "FAIL ..."; the figures behind each.
    std::vector<std::string> CheckTargets(const Targets& targets) const;
};

// A designer's page: the targets, then one row per level.
void WriteMarkdown(const Report& report, const Targets& targets, const std::string& chartFile,
                   std::ostream& out);
// A line chart of the win rate by level for each autopilot, with the target bands shaded.
void WriteSvgChart(const Report& report, const Targets& targets, std::ostream& out);

}  // namespace Sim::Balance
