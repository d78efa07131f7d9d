#pragma once

#include "engine/core/Component.h"
#include "game/Data/BotData.h"

namespace Data {

// Sits on the root of every level template: the camera size and the bots' tuning.
class LevelData : public Engine::Component {
public:
    float cameraSize = 12.0f;
    BotData redBotData;
    BotData purpleBotData;
    BotData yellowBotData;

    float CameraSize() const { return cameraSize; }
    void SetCameraSize(float value) { cameraSize = value; }
    const BotData& RedBotData() const { return redBotData; }
    const BotData& PurpleBotData() const { return purpleBotData; }
    const BotData& YellowBotData() const { return yellowBotData; }

    void ChangeRedBotData(const BotData& data) { redBotData = data; }
    void ChangePurpleBotData(const BotData& data) { purpleBotData = data; }
    void ChangeYellowBotData(const BotData& data) { yellowBotData = data; }
};

}  // namespace Data
