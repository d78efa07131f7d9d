#pragma once

#include <string>

#include "engine/core/ObjectTemplate.h"
#include "game/Data/BotData.h"
#include "game/Data/LevelData.h"

namespace Data {

// A level as the configuration hands it out: the template that builds it, plus the values of
// its root LevelData, readable without building the level.
struct LevelTemplate {
    Engine::Template<LevelData> objectTemplate;
    float cameraSize = 12.0f;
    BotData redBotData;
    BotData purpleBotData;
    BotData yellowBotData;

    // Why the level could not be loaded (the file and the field), for an invalid one.
    std::string error;
    bool IsValid() const { return objectTemplate.IsValid(); }
};

// Loads the level template named `name` ("Level 8") from the game's resources. On failure it
// logs an error naming the file and the field and returns a template that is not valid.
// Implemented with the level loader in game/Content.
LevelTemplate LoadLevelTemplate(const std::string& name);

}  // namespace Data
