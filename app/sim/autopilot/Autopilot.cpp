/*
 * Plays the main player's side without a person, by reading the board and calling the controller's
 * own entry points. The base Update runs a timer that ends in Act, which either improves the
 * castle or places one building. PlayerAutopilot runs that first and then its tap cycle:
 * ChooseUnit picks a unit, Update holds it as pending until its time comes, and Tap sends it to
 * the input handler if turning still pays. Both choices of unit rest on HeadingWorth, which
 * samples tiles through an index that is rebuilt when the level data changes.
 */
#include "app/sim/autopilot/Autopilot.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Data/GameConfig.h"
#include "game/Data/LevelData.h"
#include "game/GameInput/IInputSystemHandler.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/PlayerData.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Gameplay/Units/Unit.h"

namespace Sim {

using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::PlayerData;
using Gameplay::Model::Player;
using Gameplay::Tiles::Tile;
using Gameplay::Units::Unit;

std::optional<AutopilotMode> ParseAutopilotMode(std::string_view name) {
    if (name == "none") return AutopilotMode::None;
    if (name == "builder") return AutopilotMode::Builder;
    if (name == "player") return AutopilotMode::Player;
    return std::nullopt;
}

std::string_view AutopilotModeName(AutopilotMode mode) {
    switch (mode) {
        case AutopilotMode::Builder:
            return "builder";
        case AutopilotMode::Player:
            return "player";
        case AutopilotMode::None:
            break;
    }
    return "none";
}

// The timer restarts from zero and drops any overshoot. With checkTime 0.5 and frames of 0.2 s,
// Act runs when the sum reaches 0.6, and the next wait counts from there.
void BuilderAutopilot::Update() {
    _timePassed += Engine::Time::deltaTime();
    if (_timePassed <= checkTime) return;
    _timePassed = 0.0f;
    Act();
}

BuildingType BuilderAutopilot::NextBuildingType() const {
    const GameController* controller = gameController.Get();
    if (!controller) return BuildingType::Farm;
    if (controller->GetNumberOfBuilt(Player::Main, BuildingType::Farm) < maxFarms)
        return BuildingType::Farm;
    const std::int32_t towers = controller->GetNumberOfBuilt(Player::Main, BuildingType::Tower);
    const std::int32_t shelters =
        controller->GetNumberOfBuilt(Player::Main, BuildingType::SpyShelter);
    // The next shelter is due once the towers cover one more than now stand. At two towers per
    // shelter, the first comes after 2 towers and the second after 4.
    return towers >= towersPerSpyShelter * (shelters + 1) ? BuildingType::SpyShelter
                                                          : BuildingType::Tower;
}

Tile* BuilderAutopilot::ChooseTile() const {
    const GameController* controller = gameController.Get();
    const PlayerData* record = controller ? controller->GetPlayerData(Player::Main) : nullptr;
    const Building* castle = record ? record->Castle() : nullptr;
    if (!castle) return nullptr;
    const Engine::Vector3 home = castle->transform().position();
    Tile* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Tile* tile : controller->GetTilesForPlayer(Player::Main, true)) {
        const float distance = Engine::Vector3::Distance(tile->transform().position(), home);
        // The strict comparison keeps the earlier tile on a tie, which keeps the choice
        // repeatable.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = tile;
        }
    }
    return best;
}

bool BuilderAutopilot::Act() {
    GameController* controller = gameController.Get();
    if (!controller || !controller->gameConfig) return false;
    PlayerData* record = controller->GetPlayerData(Player::Main);
    if (!record || record->IsDestroyed()) return false;
    // A person cannot touch the board while it is off (an ended match, a popover).
    if (const auto* input = controller->inputSystem.Get(); input && !input->IsActive())
        return false;

    const Building* castle = record->Castle();
    // Repair goes ahead of building, so a damaged castle has first call on the resources. When the
    // price is not there, the decision falls through to a building instead of waiting.
    if (castle && !castle->IsMaxNumberOfLifes() &&
        record->HasResources(controller->gameConfig->priceForImproveCastle)) {
        controller->OnImproveCastle();
        return true;
    }

    const BuildingType type = NextBuildingType();
    if (!controller->CanPlayerBuild(Player::Main, type)) return false;
    Tile* tile = ChooseTile();
    if (!tile) return false;
    controller->InputSystemBuildingSelected(*tile, type);
    return true;
}

namespace {

bool TakesTaps(const GameController& controller) {
    const auto* input = controller.inputSystem.Get();
    return !input || input->IsActive();
}

// A unit that walks the board for the human (not dead, not the castle's waiting farmer).
bool InPlay(const GameController& controller, const Unit& unit) {
    const PlayerData* record = controller.GetPlayerData(unit.Player());
    return unit.Player() == Player::Main && record && record->HasUnit(unit) && unit.isMovable;
}

// Packs two signed cell numbers into one key, column in the high half and row in the low. The mask
// stops a negative row from spreading its sign bits over the column: row -1 becomes 0xffffffff.
std::int64_t CellKey(std::int64_t column, std::int64_t row) {
    return (column << 32) ^ (row & 0xffffffff);
}

// What reaching `tile` is worth to `unit`: what its kind takes there, or delivers.
float TileWorth(const Unit& unit, const Tile& tile) {
    const Player owner = tile.GetOwner();
    const Building* building = tile.Building();
    if (owner == unit.Player()) {
        // A farmer with wood on its back wants to reach a building of its own to deliver it.
        const auto* collector = unit.ResourceCollector();
        const bool carries = collector && collector->CurrentResources() > 0;
        return unit.IsFarmer() && carries && building &&
                       (building->IsCastle() || building->IsFarm())
                   ? 1.5f
                   : 0.0f;
    }
    if (unit.IsSpy()) return building && !building->IsCastle() ? 2.5f : 0.0f;
    if (unit.IsFarmer()) {
        if (tile.HasResource()) return 1.5f;
        // Another player's bare tile counts slightly against a farmer, while unowned land attracts
        // it.
        return owner == Player::None ? 1.0f : -0.3f;
    }
    if (building) return 2.5f;
    return owner == Player::None ? 0.7f : 1.0f;
}

}  // namespace

void PlayerAutopilot::Update() {
    BuilderAutopilot::Update();
    _clock += Engine::Time::deltaTime();
    GameController* controller = gameController.Get();
    if (!controller || !TakesTaps(*controller)) {
        // A tap planned before the board went off is forgotten, so it cannot fire when taps come
        // back. The clock has already advanced and keeps running meanwhile.
        _pending = nullptr;
        return;
    }
    if (_pending) {
        if (_clock < _pendingAt) return;
        Unit* unit = _pending.Get();
        _pending = nullptr;
        // A person who saw the chance a moment ago taps only if it is still there.
        if (unit && WorthTurning(*unit)) Tap(*unit);
        return;
    }
    if (Unit* unit = ChooseUnit()) {
        _pending = unit;
        // The later of the two waits wins. With the clock at 10.0 and the last tap at 9.9, the
        // reaction ends at 10.35 but the interval at 10.4, so the tap falls due at 10.4.
        _pendingAt = std::max(_clock + reactionDelay, _lastTap + tapInterval);
    }
}

void PlayerAutopilot::IndexTiles() const {
    const GameController* controller = gameController.Get();
    // Must come before the emptiness test below, which otherwise would keep the old level's tiles
    // in use.
    if (!controller) return;
    // A level built since (after a win, a defeat or a restart) has tiles of its own.
    if (_indexedLevel.Get() != controller->CurrentLevelData()) _tiles.clear();
    if (!_tiles.empty()) return;
    _indexedLevel = controller->CurrentLevelData();
    const std::vector<Tile*> tiles = controller->Tiles();
    if (tiles.empty()) return;
    _gridOrigin = tiles.front()->transform().position();
    for (Tile* tile : tiles) {
        const Engine::Vector3 offset = tile->transform().position() - _gridOrigin;
        // Offsets are rounded to whole units from the first tile, so a point between centres finds
        // the nearest cell. TileAt must round in the same way or its lookups miss.
        _tiles.emplace(CellKey(std::lround(offset.x), std::lround(offset.z)), tile);
    }
}

Tile* PlayerAutopilot::TileAt(Engine::Vector3 position) const {
    IndexTiles();
    const Engine::Vector3 offset = position - _gridOrigin;
    const auto found = _tiles.find(CellKey(std::lround(offset.x), std::lround(offset.z)));
    return found == _tiles.end() ? nullptr : found->second.Get();
}

// Walks outward in half-unit steps and returns the first thing that matters, divided by one plus
// its distance. For a farmer, unowned land without a resource at 0.5 gives 1.0 / 1.5 = 0.67, and a
// wall at 1.0 gives -0.5. With the wall ahead and that land behind, turning gains 1.17, above the
// default margin of 0.6.
float PlayerAutopilot::HeadingWorth(const Unit& unit, Engine::Vector3 direction) const {
    direction.y = 0.0f;
    if (direction.sqrMagnitude() < 1e-6f) return 0.0f;
    direction.Normalize();
    const Engine::Vector3 start = unit.transform().position();
    // The small tolerance keeps the last step in reach when lookAhead is not an exact sum of
    // halves.
    for (float distance = 0.5f; distance <= lookAhead + 1e-3f; distance += 0.5f) {
        const Tile* tile = TileAt(start + direction * distance);
        const float nearness = 1.0f / (1.0f + distance);
        if (!tile) return -1.0f * nearness;  // a wall: the unit bounces back onto its own land
        const float worth = TileWorth(unit, *tile);
        // The first tile not its own is where the unit turns; what lies behind it is unseen.
        if (worth != 0.0f || tile->GetOwner() != unit.Player()) return worth * nearness;
    }
    return 0.0f;
}

bool PlayerAutopilot::WorthTurning(const Unit& unit) const {
    const GameController* controller = gameController.Get();
    if (!controller || !InPlay(*controller, unit)) return false;
    const Engine::Vector3 forward = unit.transform().forward();
    return HeadingWorth(unit, forward * -1.0f) - HeadingWorth(unit, forward) > turnMargin;
}

Unit* PlayerAutopilot::ChooseUnit() const {
    const GameController* controller = gameController.Get();
    const PlayerData* record = controller ? controller->GetPlayerData(Player::Main) : nullptr;
    if (!record || record->IsDestroyed()) return nullptr;
    Unit* best = nullptr;
    // Starting at the margin means a unit is picked only if WorthTurning would also accept it at
    // this moment. Both use the same difference, back minus ahead, and must stay in step.
    float bestGain = turnMargin;
    for (const Engine::Ref<Unit>& ref : record->Units()) {
        Unit* unit = ref.Get();
        if (!unit || !InPlay(*controller, *unit)) continue;
        const Engine::Vector3 forward = unit->transform().forward();
        const float gain = HeadingWorth(*unit, forward * -1.0f) - HeadingWorth(*unit, forward);
        if (gain > bestGain) {
            bestGain = gain;
            best = unit;
        }
    }
    return best;
}

bool PlayerAutopilot::Tap(Unit& unit) {
    GameController* controller = gameController.Get();
    if (!controller || !TakesTaps(*controller)) return false;
    auto* input = controller->inputSystem.Get();
    GameInput::IInputSystemHandler* handler = input ? input->Handler() : nullptr;
    // Without an input system or a handler set on it, the controller takes the tap itself.
    if (!handler) handler = controller;
    handler->InputSystemUnitSelected(unit);
    _lastTap = _clock;
    return true;
}

BuilderAutopilot* AttachAutopilot(AutopilotMode mode, GameController& controller) {
    if (mode == AutopilotMode::None) return nullptr;
    Engine::GameObject* object = Engine::GameObject::Create("Autopilot");
    BuilderAutopilot* pilot =
        mode == AutopilotMode::Player
            ? static_cast<BuilderAutopilot*>(object->AddComponent<PlayerAutopilot>())
            : object->AddComponent<BuilderAutopilot>();
    // Set after the component is added; until then Act and the tap cycle find no controller and do
    // nothing.
    pilot->gameController = &controller;
    return pilot;
}

}  // namespace Sim
