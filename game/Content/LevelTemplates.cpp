/*
 * Loads a level by name and wraps it in a LevelTemplate, whose object template builds the board
 * when it is run. A failed load is logged and returned in the `error` field.
 */
#include "game/Data/LevelTemplates.h"

#include <memory>

#include "engine/base/Debug.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/LevelBuilder.h"
#include "game/Content/LevelLoader.h"

namespace Data {

LevelTemplate LoadLevelTemplate(const std::string& name) {
    auto result = Content::LevelLoader::Load(name);
    if (!result) {
        Engine::Debug::LogError(result.error());
        LevelTemplate failed;
        failed.error = result.error();
        return failed;
    }
    auto level = std::make_shared<const Content::LevelFile>(std::move(result.value()));
    auto templates = Content::GameTemplates::Shared();

    LevelTemplate out;
    out.cameraSize = level->cameraSize;
    out.redBotData = level->redBotData;
    out.purpleBotData = level->purpleBotData;
    out.yellowBotData = level->yellowBotData;
    out.objectTemplate =
        Engine::Template<LevelData>(name, [level, templates](Engine::Transform* parent) {
            return Content::LevelBuilder::Build(*level, *templates, parent);
        });
    return out;
}

}  // namespace Data
