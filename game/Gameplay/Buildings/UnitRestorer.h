#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Gameplay/Model/Player.h"

namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Buildings {

// The castle's timer that brings its farmer back.
class UnitRestorer : public Engine::Component {
public:
    UnitRestorer();
    UnitRestorer(const UnitRestorer& other);
    ~UnitRestorer() override;

    Engine::Event<Model::Player, Units::Unit*, UnitRestorer*> OnCanRestore;

    void Update() override;

    void StartRestore(float restoreTime, Model::Player player, Units::Unit* unit);
    // The timer is left where it was.
    void StopRestore();

    bool IsActive() const { return _isActive; }
    float Timer() const { return _timer; }

private:
    Model::Player _player = Model::Player::None;
    Engine::Ref<Units::Unit> _unit;
    bool _isActive = false;
    float _timer = 0.0f;
};

}  // namespace Gameplay::Buildings
