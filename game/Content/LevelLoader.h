#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "game/Content/LevelFile.h"
#include "game/Content/Result.h"

namespace Content {

// Reads level files (assets/levels/<name>.json, described in assets/levels/README.md) and
// refuses a broken one with the file and the JSON path of the field: "Level 4.json: /tiles/3:
// unknown owner "G" at column 5".
class LevelLoader {
public:
    // The resource a level name resolves to: "Level 4" -> "levels/Level 4".
    static std::string ResourceName(std::string_view levelName);

    // `fileName` only names the file in messages.
    static Result<LevelFile> Parse(const nlohmann::json& json, std::string_view fileName,
                                   std::string levelName = {});
    static Result<LevelFile> ParseText(std::string_view text, std::string_view fileName,
                                       std::string levelName = {});
    // Loads "Level 4" through Engine::Resources.
    static Result<LevelFile> Load(std::string_view levelName);
};

}  // namespace Content
