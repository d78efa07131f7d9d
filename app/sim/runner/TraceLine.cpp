/*
 * Turns one match event into a compact JSON line for the trace. The object type keeps insertion
 * order, so the keys print in the order they are assigned: the two times first, then the event
 * name and its own fields. A switch on the kind decides how the event's general slots (player,
 * other, amount, detail) are labelled, so the same slot appears under different keys in different
 * events. Tiles and types go through small helpers that give JSON null when there is nothing to
 * show, which keeps the key in the line. No state is kept between calls.
 */
#include "app/sim/runner/TraceLine.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/sim/runner/Names.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Sim {

namespace {

using Gameplay::Controllers::MatchEvent;
using Gameplay::Controllers::MatchEventKind;
using Json = nlohmann::ordered_json;

// Gives null both for a missing tile and for a tile that TileCell finds no cell for; a cell of 3
// and 5 prints as [3,5].
Json TileJson(const Gameplay::Tiles::Tile* tile) {
    if (!tile) return nullptr;
    const auto cell = TileCell(*tile);
    if (!cell) return nullptr;
    return Json::array({cell->first, cell->second});
}

// The type is tested before it is dereferenced, so an event without a unit prints null.
Json UnitJson(const MatchEvent& event) {
    if (!event.unitType) return nullptr;
    return UnitTypeName(*event.unitType);
}

Json BuildingJson(const MatchEvent& event) {
    if (!event.buildingType) return nullptr;
    return BuildingTypeName(*event.buildingType);
}

}  // namespace

// Scales to microseconds, rounds to a whole number and scales back: 1.23456789 becomes 1234567.89,
// then 1234568, then 1.234568.
double RoundSeconds(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

std::string TraceLine(const MatchEvent& event, double gameSeconds, double realSeconds) {
    Json line;
    line["t"] = RoundSeconds(gameSeconds);
    line["rt"] = RoundSeconds(realSeconds);
    // There is no default case: a kind without its own case would print only the two times, so a
    // new kind needs a case here.
    switch (event.kind) {
        case MatchEventKind::Conquer:
            line["event"] = "conquer";
            line["tile"] = TileJson(event.tile);
            // Here player is the side losing the tile and other the side gaining it.
            line["from"] = PlayerName(event.player);
            line["to"] = PlayerName(event.other);
            line["unit"] = UnitJson(event);
            line["coins"] = event.amount;
            break;
        case MatchEventKind::Kill:
            line["event"] = "kill";
            line["unit"] = UnitJson(event);
            line["owner"] = PlayerName(event.player);
            line["by"] = PlayerName(event.other);
            line["reward"] = event.amount;
            break;
        case MatchEventKind::Life:
            line["event"] = "life";
            line["owner"] = PlayerName(event.player);
            line["type"] = BuildingJson(event);
            line["tile"] = TileJson(event.tile);
            line["lives"] = event.amount;
            line["unit"] = UnitJson(event);
            break;
        case MatchEventKind::Destroyed:
            line["event"] = "destroyed";
            line["owner"] = PlayerName(event.player);
            line["type"] = BuildingJson(event);
            line["tile"] = TileJson(event.tile);
            line["by"] = PlayerName(event.other);
            line["unit"] = UnitJson(event);
            line["cause"] = event.detail;
            break;
        case MatchEventKind::Build:
            line["event"] = "build";
            line["player"] = PlayerName(event.player);
            line["type"] = BuildingJson(event);
            line["tile"] = TileJson(event.tile);
            // The order is fixed: coins first, then woods, so 30 coins and 2 woods print as
            // [30,2].
            line["price"] = Json::array({event.price.Coins(), event.price.Woods()});
            break;
        case MatchEventKind::Wood:
            line["event"] = "wood";
            line["player"] = PlayerName(event.player);
            line["kind"] = event.detail;
            line["pieces"] = event.amount;
            break;
        case MatchEventKind::Handover:
            line["event"] = "handover";
            line["tile"] = TileJson(event.tile);
            line["from"] = PlayerName(event.player);
            line["to"] = PlayerName(event.other);
            break;
        case MatchEventKind::CastleFarmer:
            line["event"] = "castle_farmer";
            line["player"] = PlayerName(event.player);
            line["how"] = event.detail;
            line["tile"] = TileJson(event.tile);
            // Unlike the other kinds with a "by" field, this one drops the key when no other
            // player is involved.
            if (event.other != Gameplay::Model::Player::None) line["by"] = PlayerName(event.other);
            break;
        case MatchEventKind::Eliminated:
            line["event"] = "eliminated";
            line["player"] = PlayerName(event.player);
            line["by"] = PlayerName(event.other);
            break;
        case MatchEventKind::End:
            line["event"] = "end";
            line["result"] = event.detail;
            break;
        case MatchEventKind::Turn:
            line["event"] = "turn";
            line["player"] = PlayerName(event.player);
            line["unit"] = UnitJson(event);
            break;
    }
    // dump() without an indent puts everything on one line and adds no newline at the end.
    return line.dump();
}

}  // namespace Sim
