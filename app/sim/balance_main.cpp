// tilekeep-balance: turns the sim's match reports into the balance report a level designer reads.
//   tilekeep-balance RESULTS.jsonl LEVELS_DIR OUT_DIR [--enforce]
// RESULTS holds one sim JSON line per match with an "autopilot" field; the report goes to
// OUT_DIR/balance.md with the chart OUT_DIR/winrate.svg, and the page is printed as well.
// With --enforce the exit code is 1 when a target is missed.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/sim/balance/BalanceReport.h"

namespace fs = std::filesystem;
using namespace Sim::Balance;

namespace {

// Size and players of each "Level N.json"; the sim's loader has already judged the files.
std::map<int, LevelInfo> ReadLevels(const fs::path& folder) {
    std::map<int, LevelInfo> info;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !stem.starts_with("Level ")) continue;
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.contains("tiles") || !json["tiles"].is_array()) continue;
        LevelInfo level;
        std::set<char> owners;
        for (const auto& row : json["tiles"]) {
            if (!row.is_string()) continue;
            const std::string text = row.get<std::string>();
            level.columns = std::max(level.columns, static_cast<int>(text.size()));
            ++level.rows;
            for (char c : text) {
                if (c != '#' && c != ' ') ++level.tiles;
                if (c == 'M' || c == 'R' || c == 'P' || c == 'Y') owners.insert(c);
            }
        }
        level.players = static_cast<int>(owners.size());
        level.notes = json.value("notes", std::string());
        try {
            info[std::stoi(stem.substr(6))] = level;
        } catch (const std::exception&) {
        }
    }
    return info;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::string(argv[4]) != "--enforce")) {
        std::cerr << "usage: tilekeep-balance RESULTS.jsonl LEVELS_DIR OUT_DIR [--enforce]\n";
        return 2;
    }
    const fs::path results = argv[1], levels = argv[2], outDir = argv[3];
    std::ifstream in(results);
    if (!in) {
        std::cerr << "tilekeep-balance: cannot read \"" << results.string() << "\"\n";
        return 2;
    }
    std::vector<MatchRecord> matches;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::string error;
        auto record = ParseRecord(line, error);
        if (!record) {
            std::cerr << "tilekeep-balance: " << results.string() << ":" << number << ": " << error
                      << '\n';
            return 1;
        }
        matches.push_back(*record);
    }
    const Report report = Report::Build(matches, ReadLevels(levels));
    const Targets targets;
    std::error_code error;
    fs::create_directories(outDir, error);
    std::ofstream svg(outDir / "winrate.svg");
    WriteSvgChart(report, targets, svg);
    std::ostringstream page;
    WriteMarkdown(report, targets, "winrate.svg", page);
    std::ofstream(outDir / "balance.md") << page.str();
    std::cout << page.str();
    if (!svg || error) {
        std::cerr << "tilekeep-balance: cannot write the report in \"" << outDir.string() << "\"\n";
        return 1;
    }
    if (argc == 5)
        for (const std::string& verdict : report.CheckTargets(targets))
            if (verdict.starts_with("FAIL")) return 1;
    return 0;
}
