/*
 * Counts down the time given to StartRestore, then raises OnCanRestore once with the stored player
 * and unit. Update does nothing while no countdown is active.
 */
#include "game/Gameplay/Buildings/UnitRestorer.h"

#include "engine/core/Time.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Buildings {

UnitRestorer::UnitRestorer() = default;
UnitRestorer::UnitRestorer(const UnitRestorer& other) = default;
UnitRestorer::~UnitRestorer() = default;

void UnitRestorer::StartRestore(float restoreTime, Model::Player player, Units::Unit* unit) {
    _player = player;
    _unit = unit;
    _timer = restoreTime;
    _isActive = true;
}

void UnitRestorer::StopRestore() {
    _isActive = false;
}

void UnitRestorer::Update() {
    if (!_isActive) return;
    _timer -= Engine::Time::deltaTime();
    if (_timer > 0.0f) return;
    // Cleared before the event is raised, so a handler can call StartRestore at once without its
    // new countdown being wiped.
    _isActive = false;
    _timer = 0.0f;
    if (!OnCanRestore.Empty()) OnCanRestore.Invoke(_player, _unit.Get(), this);
}

}  // namespace Gameplay::Buildings
