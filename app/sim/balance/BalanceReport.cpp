/*
 * Turns match records into balance figures, a pass or fail list and a chart. ParseRecord reads one
 * JSON line into a record, and Report::Build groups the records by level and autopilot and has
 * Summarise reduce each group to its figures. CheckTargets compares those figures with the
 * targets, using Spearman for the trend over levels. WriteMarkdown prints the verdicts and a
 * table, and WriteSvgChart draws the win rates; both only read a finished report, so Build has to
 * come first.
 */
#include "app/sim/balance/BalanceReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>
#include <ostream>

namespace Sim::Balance {

// On failure the result is empty and `error` says why; on success `error` is left untouched.
std::optional<MatchRecord> ParseRecord(const std::string& line, std::string& error) {
    // The last argument turns off exceptions for bad syntax, which gives a discarded value to test
    // instead.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    MatchRecord record;
    try {
        record.autopilot = json.at("autopilot").get<std::string>();
        record.level = json.at("level").get<int>();
        record.seed = json.at("seed").get<int>();
        record.result = json.at("result").get<std::string>();
        record.gameSeconds = json.at("game_seconds").get<double>();
        // The one optional field: a record without it gets an empty string, which Summarise later
        // counts as "?". A value of the wrong type still throws and is caught below.
        record.decidedBy = json.value("decided_by", std::string());
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    // Summarise compares these exact words, so any other result would count as a match without
    // being a win, a loss or a timeout.
    if (record.result != "win" && record.result != "loss" && record.result != "timeout") {
        error = fmt::format("unknown result \"{}\"", record.result);
        return std::nullopt;
    }
    return record;
}

// Takes its own copy because it sorts. An even count averages the middle two, so 10, 40, 20, 30
// gives 25; no values give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

namespace {

// Gives each value its place in ascending order, counted from 1, with equal values sharing the
// mean of their places. For 5, 7, 7, 9 the ranks are 1, 2.5, 2.5, 4.
std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        // i and j are the zero-based ends of a run of equal values. For the two sevens above they
        // are 1 and 2, so the mean is 0.5 * 3 + 1 = 2.5.
        const double mean = 0.5 * static_cast<double>(i + j) + 1.0;
        for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = mean;
        i = j + 1;
    }
    return ranks;
}

double Percent(double share) {
    return 100.0 * share;
}

}  // namespace

// Rank correlation, worked out as the ordinary correlation of the two rank lists. The result runs
// from -1, where y always falls as x rises, to 1. Lists of different length or with fewer than two
// values give no result.
std::optional<double> Spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return std::nullopt;
    const std::vector<double> rx = Ranks(x), ry = Ranks(y);
    const double n = static_cast<double>(x.size());
    // Sharing ranks among ties does not change their sum, so this mean holds for both lists.
    const double mean = (n + 1.0) / 2.0;
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mean) * (ry[i] - mean);
        sxx += (rx[i] - mean) * (rx[i] - mean);
        syy += (ry[i] - mean) * (ry[i] - mean);
    }
    // When all values of a list are equal there is no order to compare, and the division below
    // would be by zero.
    if (sxx == 0.0 || syy == 0.0) return std::nullopt;
    // For x = 1, 2, 3 and y = 0.9, 0.7, 0.8 the y ranks are 3, 1, 2. That gives sxy = -1 and sxx =
    // syy = 2, so the result is -0.5.
    return sxy / std::sqrt(sxx * syy);
}

LevelFigures Summarise(const std::vector<MatchRecord>& matches) {
    LevelFigures figures;
    std::vector<double> seconds;
    for (const MatchRecord& m : matches) {
        ++figures.matches;
        seconds.push_back(m.gameSeconds);
        figures.longestSeconds = std::max(figures.longestSeconds, m.gameSeconds);
        if (m.result == "win") ++figures.wins;
        if (m.result == "timeout") ++figures.timeouts;
        // The causes are counted for losses only, so their sum is the number of losses.
        if (m.result == "loss") ++figures.lossesBy[m.decidedBy.empty() ? "?" : m.decidedBy];
    }
    figures.medianSeconds = Median(std::move(seconds));
    return figures;
}

Report Report::Build(const std::vector<MatchRecord>& matches, std::map<int, LevelInfo> info) {
    Report report;
    report.info = std::move(info);
    // Ordered maps make the levels come out in numeric order whatever the order of the input.
    std::map<int, std::map<std::string, std::vector<MatchRecord>>> grouped;
    std::map<int, int> seedsSeen;
    for (const MatchRecord& m : matches) {
        grouped[m.level][m.autopilot].push_back(m);
        if (std::find(report.autopilots.begin(), report.autopilots.end(), m.autopilot) ==
            report.autopilots.end())
            report.autopilots.push_back(m.autopilot);
    }
    for (const auto& [level, byPilot] : grouped)
        for (const auto& [pilot, list] : byPilot) {
            report.levels[level][pilot] = Summarise(list);
            // The size of the largest group, so groups of 20 and 18 matches are reported as 20.
            report.seeds = std::max(report.seeds, static_cast<int>(list.size()));
        }
    // A fixed order reads the same in every report.
    const std::vector<std::string> known = {"none", "builder", "player"};
    std::stable_sort(report.autopilots.begin(), report.autopilots.end(),
                     [&](const std::string& a, const std::string& b) {
                         auto rank = [&](const std::string& s) {
                             // A name outside the list gets the rank past its end and sorts after
                             // the known ones. The stable sort leaves several such names in the
                             // order they first appeared.
                             return std::find(known.begin(), known.end(), s) - known.begin();
                         };
                         return rank(a) < rank(b);
                     });
    return report;
}

// One pass over the levels collects the misses and totals, then six lines are written in a fixed
// order, each starting with PASS or FAIL. Levels that the measuring autopilot did not play are
// left out of its checks instead of counting as misses.
std::vector<std::string> Report::CheckTargets(const Targets& t) const {
    std::vector<int> introMisses, cycleMisses, medianMisses, idleMisses;
    std::vector<double> cycleLevels, cycleRates;
    int measured = 0, ended = 0;
    for (const auto& [level, byPilot] : levels) {
        if (auto it = byPilot.find(t.measuredBy); it != byPilot.end()) {
            const LevelFigures& f = it->second;
            const double rate = f.WinRate();
            // Introduction levels have only a lower bound on the win rate; later ones must stay
            // between two bounds, so a level that is too easy is a miss as well.
            if (level <= t.introductionLevels) {
                if (rate < t.introductionWinRate) introMisses.push_back(level);
            } else {
                if (rate < t.cycleMinWinRate || rate > t.cycleMaxWinRate)
                    cycleMisses.push_back(level);
                // Only levels after the introduction enter the trend.
                cycleLevels.push_back(level);
                cycleRates.push_back(rate);
            }
            if (f.medianSeconds < t.minMedianSeconds || f.medianSeconds > t.maxMedianSeconds)
                medianMisses.push_back(level);
            measured += f.matches;
            // A match counts as ended unless its result was a timeout: 100 matches with 3 timeouts
            // make a share of 0.97.
            ended += f.matches - f.timeouts;
        }
        // The idle check reads the "none" autopilot whatever measuredBy says, and leaves the
        // tutorial levels out.
        if (auto it = byPilot.find("none"); it != byPilot.end() && level > t.tutorialLevels &&
                                            it->second.WinRate() > t.maxIdleWinRate)
            idleMisses.push_back(level);
    }
    auto list = [](const std::vector<int>& misses) {
        return misses.empty() ? std::string("none") : fmt::format("{}", fmt::join(misses, ", "));
    };
    std::vector<std::string> lines;
    auto verdict = [&](bool ok, const std::string& text) {
        lines.push_back(fmt::format("{} {}", ok ? "PASS" : "FAIL", text));
    };
    verdict(introMisses.empty(),
            fmt::format("levels 1-{} won in at least {:.0f} % of seeds ({}); misses: {}",
                        t.introductionLevels, Percent(t.introductionWinRate), t.measuredBy,
                        list(introMisses)));
    verdict(cycleMisses.empty(),
            fmt::format("levels {} on won in {:.0f}-{:.0f} % of seeds ({}); misses: {}",
                        t.introductionLevels + 1, Percent(t.cycleMinWinRate),
                        Percent(t.cycleMaxWinRate), t.measuredBy, list(cycleMisses)));
    const auto rho = Spearman(cycleLevels, cycleRates);
    // A missing coefficient, from fewer than two levels or equal win rates throughout, prints as
    // "n/a" and fails.
    verdict(rho && *rho <= t.maxSpearman,
            fmt::format("win rate falls with the level: Spearman {} (at most {:.2f})",
                        rho ? fmt::format("{:.2f}", *rho) : std::string("n/a"), t.maxSpearman));
    verdict(medianMisses.empty(),
            fmt::format("median match {:.0f}-{:.0f} s of game time ({}); misses: {}",
                        t.minMedianSeconds, t.maxMedianSeconds, t.measuredBy, list(medianMisses)));
    // With nothing measured the share is set to 0 to avoid dividing by zero, and the verdict below
    // fails.
    const double endedShare = measured ? static_cast<double>(ended) / measured : 0.0;
    verdict(measured && endedShare >= t.shareEndedBeforeLong,
            fmt::format("{:.1f} % of matches end before {:.0f} s ({}; at least {:.0f} %)",
                        Percent(endedShare), t.longMatchSeconds, t.measuredBy,
                        Percent(t.shareEndedBeforeLong)));
    verdict(idleMisses.empty(),
            fmt::format("with nobody playing no level after {} is won in more than {:.0f} % "
                        "(none); misses: {}",
                        t.tutorialLevels, Percent(t.maxIdleWinRate), list(idleMisses)));
    return lines;
}

namespace {

// Lists up to three causes, the most frequent first. Counts a 1, b 4, c 1, d 2, met in that order,
// give "b 4, d 2, a 1", since the stable sort keeps a before c. No losses give "-".
std::string LossSummary(const LevelFigures& f) {
    std::vector<std::pair<std::string, int>> causes(f.lossesBy.begin(), f.lossesBy.end());
    std::stable_sort(causes.begin(), causes.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < causes.size() && i < 3; ++i)
        parts.push_back(fmt::format("{} {}", causes[i].first, causes[i].second));
    return parts.empty() ? "-" : fmt::format("{}", fmt::join(parts, ", "));
}

}  // namespace

// Writes the verdicts first and then one table row per level. The chart is only linked by name
// here, and an empty chartFile leaves the link out.
void WriteMarkdown(const Report& report, const Targets& targets, const std::string& chartFile,
                   std::ostream& out) {
    out << fmt::format(
        "# Balance report\n\n{} seeds per level and autopilot; rates are shares of "
        "seeds won, times are game seconds.\n\n",
        report.seeds);
    out << "## Targets\n\n";
    for (const std::string& line : report.CheckTargets(targets)) out << "- " << line << '\n';
    if (!chartFile.empty()) out << fmt::format("\n![win rate by level]({})\n", chartFile);
    out << "\n## Levels\n\n| Level | Size | Players |";
    for (const std::string& pilot : report.autopilots) out << fmt::format(" Win {} |", pilot);
    out << fmt::format(" Median s | Longest s | Timeouts | Losses decided by ({}) |\n",
                       targets.measuredBy);
    // Heading, alignment row and body rows must have the same number of cells: three fixed, one
    // per autopilot, then four fixed. A new column has to be added in all three places, and in the
    // dashes for an unmeasured level.
    out << "|---:|---|---:|";
    for (std::size_t i = 0; i < report.autopilots.size(); ++i) out << "---:|";
    out << "---:|---:|---:|---|\n";
    for (const auto& [level, byPilot] : report.levels) {
        const auto info = report.info.find(level);
        out << fmt::format("| {} | {} | {} |", level,
                           info == report.info.end()
                               ? std::string("?")
                               : fmt::format("{}x{} ({} tiles)", info->second.columns,
                                             info->second.rows, info->second.tiles),
                           info == report.info.end() ? 0 : info->second.players);
        for (const std::string& pilot : report.autopilots) {
            // An autopilot that has no matches on this level shows "-", which keeps it apart from
            // a real 0 %.
            const auto it = byPilot.find(pilot);
            out << (it == byPilot.end()
                        ? std::string(" - |")
                        : fmt::format(" {:.0f} % |", Percent(it->second.WinRate())));
        }
        const auto it = byPilot.find(targets.measuredBy);
        if (it == byPilot.end()) {
            out << " - | - | - | - |\n";
            continue;
        }
        const LevelFigures& f = it->second;
        out << fmt::format(" {:.0f} | {:.0f} | {:.0f} % | {} |\n", f.medianSeconds,
                           f.longestSeconds, Percent(f.TimeoutShare()), LossSummary(f));
    }
}

// Maps levels to x and win rates to y, then draws from back to front: background, target bands,
// grid, labels and lines. SVG paints in document order, so moving the bands later would cover the
// lines.
void WriteSvgChart(const Report& report, const Targets& targets, std::ostream& out) {
    constexpr double width = 900, height = 360, left = 50, right = 20, top = 30, bottom = 40;
    const int firstLevel = report.levels.empty() ? 1 : report.levels.begin()->first;
    const int lastLevel = report.levels.empty() ? 1 : report.levels.rbegin()->first;
    // At least 1, so that a report with a single level does not divide by zero; that level then
    // sits at the left edge.
    const double span = std::max(1, lastLevel - firstLevel);
    auto x = [&](double level) {
        // For levels 1 to 21 the span is 20, so level 11 lands at 50 + 0.5 * 830 = 465.
        return left + (level - firstLevel) / span * (width - left - right);
    };
    // SVG's y grows downward, so the rate is turned over: 100 % is at 30, 50 % at 175 and 0 % at
    // 320.
    auto y = [&](double rate) { return top + (1.0 - rate) * (height - top - bottom); };
    out << fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" )"
                       R"(font-family="sans-serif" font-size="11">)"
                       "\n",
                       width, height);
    out << fmt::format(R"(<rect width="{}" height="{}" fill="white"/>)"
                       "\n",
                       width, height);
    // The target bands: the introduction at the top, the cycle between its bounds.
    const double introEnd = std::min<double>(targets.introductionLevels + 0.5, lastLevel);
    out << fmt::format(
        R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#dff0d8"/>)"
        "\n",
        x(firstLevel), y(1.0), x(introEnd) - x(firstLevel),
        y(targets.introductionWinRate) - y(1.0));
    // Without levels past the introduction there is no cycle band to draw.
    if (lastLevel > targets.introductionLevels)
        out << fmt::format(
            R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#dff0d8"/>)"
            "\n",
            x(introEnd), y(targets.cycleMaxWinRate), x(lastLevel) - x(introEnd),
            y(targets.cycleMinWinRate) - y(targets.cycleMaxWinRate));
    for (int tick = 0; tick <= 100; tick += 25) {
        out << fmt::format(R"(<line x1="{0}" x2="{1}" y1="{2:.1f}" y2="{2:.1f}" stroke="#ccc"/>)"
                           R"(<text x="{3}" y="{4:.1f}" text-anchor="end">{5} %</text>)"
                           "\n",
                           left, width - right, y(tick / 100.0), left - 6, y(tick / 100.0) + 4,
                           tick);
    }
    for (int level = firstLevel; level <= lastLevel; ++level)
        if (level == firstLevel || level % 5 == 0)
            out << fmt::format(R"(<text x="{:.1f}" y="{:.1f}" text-anchor="middle">{}</text>)"
                               "\n",
                               x(level), height - bottom + 16, level);
    out << fmt::format(R"(<text x="{:.1f}" y="{:.1f}" text-anchor="middle">level</text>)"
                       "\n",
                       (left + width - right) / 2, height - 6);
    const char* colours[] = {"#999999", "#e69f00", "#0072b2", "#009e73", "#cc79a7"};
    for (std::size_t i = 0; i < report.autopilots.size(); ++i) {
        const std::string& pilot = report.autopilots[i];
        // The colours repeat after five autopilots. The order set in Build decides who gets which,
        // so it also affects the chart.
        const char* colour = colours[i % std::size(colours)];
        std::string points;
        // A level this autopilot did not play adds no point, and the line runs straight between
        // its neighbours.
        for (const auto& [level, byPilot] : report.levels)
            if (auto it = byPilot.find(pilot); it != byPilot.end())
                points += fmt::format("{:.1f},{:.1f} ", x(level), y(it->second.WinRate()));
        out << fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="2" points="{}"/>)"
                           "\n",
                           colour, points);
        // The legend gives each name 90 units in a row above the plot, in the colour of its line.
        out << fmt::format(R"(<text x="{:.1f}" y="{}" fill="{}">{}</text>)"
                           "\n",
                           left + 10 + 90.0 * static_cast<double>(i), top - 10, colour, pilot);
    }
    out << "</svg>\n";
}

}  // namespace Sim::Balance
