// Speed of the headless match: game seconds played per wall-clock second, for every level in
// assets/levels (seed 1, the builder autopilot, up to 900 game seconds).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/runner/SimMatch.h"
#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"

int main() {
    namespace fs = std::filesystem;
    std::vector<int> levels;
    const fs::path folder = Engine::Resources::Root() / "levels";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !stem.starts_with("Level ")) continue;
        try {
            levels.push_back(std::stoi(stem.substr(6)));
        } catch (const std::exception&) {
        }
    }
    if (levels.empty()) {
        std::fprintf(stderr, "bench_sim: no level files in %s\n", folder.string().c_str());
        return 1;
    }
    std::sort(levels.begin(), levels.end());
    Engine::Debug::SetConsoleLevel(Engine::LogLevel::Warning);

    for (int level : levels) {
        Sim::SimOptions options;
        options.level = level;
        options.seed = 1;
        options.autopilot = Sim::AutopilotMode::Builder;
        options.jsonOnly = true;
        std::ostringstream out;
        std::ostringstream err;
        const auto result = Sim::RunMatch(options, out, err);
        if (!result) {
            std::fprintf(stderr, "bench_sim: level %d: %s", level, err.str().c_str());
            return 1;
        }
        const double speedup =
            result->wallSeconds > 0.0 ? result->gameSeconds / result->wallSeconds : 0.0;
        std::printf("sim level=%d speedup=%.0f (%s after %.1f game s in %.3f wall s)\n", level,
                    speedup, result->result.c_str(), result->gameSeconds, result->wallSeconds);
    }
    return 0;
}
