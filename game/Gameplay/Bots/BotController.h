#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Data/BotData.h"
#include "game/Gameplay/Model/Player.h"

namespace Gameplay::Controllers {
class GameController;
}

namespace Gameplay::Bots {

// Plays the construction of one computer player. This issue keeps its tuning and its running
// flag; the timer and the build attempts come with the bots issue.
class BotController : public Engine::Component {
public:
    void Init(Controllers::GameController& gameController, Model::Player player,
              const Data::BotData& botData);
    void Stop() { _isStopped = true; }
    void Play() { _isStopped = false; }

    Model::Player Player() const { return _player; }
    const Data::BotData& BotData() const { return _botData; }
    bool IsStopped() const { return _isStopped; }
    float TimePassed() const { return _timePassed; }

private:
    Engine::Ref<Controllers::GameController> _gameController;
    Model::Player _player = Model::Player::None;
    Data::BotData _botData;
    float _timePassed = 0.0f;
    bool _isStopped = false;
};

}  // namespace Gameplay::Bots
