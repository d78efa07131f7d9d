#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Data/BotData.h"
#include "game/Gameplay/Model/Player.h"

namespace Gameplay::Controllers {
class GameController;
}

namespace Gameplay::Bots {

// Plays the construction of one computer player: every `checkTime` seconds of game time it
// builds, at random, one of the buildings it can afford and may still have, on a random empty
// tile of its own.
class BotController : public Engine::Component {
public:
    void Init(Controllers::GameController& gameController, Model::Player player,
              const Data::BotData& botData);
    void Stop() { _isStopped = true; }
    void Play() { _isStopped = false; }

    void Update() override;

    Model::Player Player() const { return _player; }
    const Data::BotData& BotData() const { return _botData; }
    bool IsStopped() const { return _isStopped; }
    float TimePassed() const { return _timePassed; }

private:
    void TryToBuild();

    Engine::Ref<Controllers::GameController> _gameController;
    Model::Player _player = Model::Player::None;
    Data::BotData _botData;
    float _timePassed = 0.0f;
    bool _isStopped = false;
};

}  // namespace Gameplay::Bots
