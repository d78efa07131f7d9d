#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"

namespace AnalyticsTests {

// The lines an analytics stand-in wrote so far ("appmetrica.jsonl", ...), in the current data
// folder.
inline std::vector<std::string> AnalyticsLines(const std::string& fileName) {
    std::ifstream in(Engine::Prefs::DataFolder() / "analytics" / fileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of `fileName` from `first` on, parsed; only those of `call` when one is given.
inline std::vector<nlohmann::json> AnalyticsCalls(const std::string& fileName,
                                                  const std::string& call = {},
                                                  std::size_t first = 0) {
    const auto lines = AnalyticsLines(fileName);
    std::vector<nlohmann::json> calls;
    for (std::size_t i = first; i < lines.size(); ++i) {
        auto json = nlohmann::json::parse(lines[i]);
        if (call.empty() || json.value("call", "") == call) calls.push_back(std::move(json));
    }
    return calls;
}

// AppMetrica's events from `first` on, one text each: the name, then "key=value" per parameter
// ("building_destroyed red_destroyed=farm_destroyed", "level_start level_0=").
inline std::vector<std::string> AppMetricaEvents(std::size_t first = 0) {
    std::vector<std::string> events;
    for (const auto& json : AnalyticsCalls("appmetrica.jsonl", "report_event", first)) {
        std::string text = json.value("name", "");
        for (const auto& parameter : json.value("parameters", nlohmann::json::array())) {
            const auto& value = parameter["value"];
            text += " " + parameter.value("key", "") + "=" +
                    (value.is_string() ? value.get<std::string>() : value.dump());
        }
        events.push_back(text);
    }
    return events;
}

}  // namespace AnalyticsTests
