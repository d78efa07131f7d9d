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

    // What a level must be. A match needs the human player and an opponent, or it can never
    // end; a board for a test of one part of the game may lack either.
    enum class Rules { Match, Board };

    // `fileName` only names the file in messages.
    static Result<LevelFile> Parse(const nlohmann::json& json, std::string_view fileName,
                                   std::string levelName = {}, Rules rules = Rules::Match);
    static Result<LevelFile> ParseText(std::string_view text, std::string_view fileName,
                                       std::string levelName = {}, Rules rules = Rules::Match);
    // Loads "Level 4" through Engine::Resources.
    static Result<LevelFile> Load(std::string_view levelName);
};

}  // namespace Content
