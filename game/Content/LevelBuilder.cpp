/*
 * Builds a level's object tree from its file data and the object templates. Tiles come first and
 * are kept in a grid, which then serves to link neighbours, to place trees and buildings, and to
 * find the home of each extra unit. Border walls and the drag surface are added last, from the
 * level's dimensions and holes. The order matters: a building's unit is placed by its tile's
 * neighbours, and extra units look up buildings that must already stand.
 */
#include "game/Content/LevelBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/Content/GameTemplates.h"
#include "game/Content/Layers.h"
#include "game/Content/LevelFile.h"
#include "game/Data/LevelData.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/TilesContainer.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Tutorial/TutorialController.h"
#include "game/Tutorial/TutorialLevelData.h"

namespace Content {

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Gameplay::Buildings::Building;
using Gameplay::Buildings::BuildingType;
using Gameplay::Tiles::Tile;

// The default covers Castle. Tree would land there too, but Build handles trees before it calls
// this.
BuildingType BuildingTypeOf(TileContentType type) {
    switch (type) {
        case TileContentType::Farm:
            return BuildingType::Farm;
        case TileContentType::SpyShelter:
            return BuildingType::SpyShelter;
        case TileContentType::Tower:
            return BuildingType::Tower;
        default:
            return BuildingType::Castle;
    }
}

// Walls over the margin ring and the holes. Each row's blocked cells are merged into runs, so a
// unit sliding along a wall of the top or bottom edge never meets a seam between boxes.
void BuildBorders(const LevelFile& level, Engine::Transform& parent) {
    // IsTile is false outside the grid as well as on holes, so one test covers both the margin and
    // the gaps.
    auto blocked = [&](int column, int row) { return !level.IsTile(column, row); };
    int index = 0;
    // Rows and columns run one step past the grid on both sides. A 3 by 3 board without holes gets
    // a 5 wide wall above and below and two single boxes in each row between, 8 in total.
    for (int row = -1; row <= level.rows; ++row) {
        int column = -1;
        while (column <= level.columns) {
            if (!blocked(column, row)) {
                ++column;
                continue;
            }
            int first = column;
            while (column <= level.columns && blocked(column, row)) ++column;
            // The scan stopped one past the run, either on an open cell or beyond the margin, so
            // the outer loop carries on from there.
            int last = column - 1;
            GameObject* wall = GameObject::Create(fmt::format("Border {}", index++), &parent);
            wall->SetLayer(Layers::Border);
            // The centre may fall between two cells. A hole at column 0 joins the margin cell at
            // -1, giving a centre of -0.5 and a box 2 wide.
            float centre = 0.5f * static_cast<float>(first + last);
            wall->transform().SetLocalPosition(
                level.BoardPosition(centre, static_cast<float>(row)));
            auto* box = wall->AddComponent<Engine::BoxCollider>();
            box->SetSize(
                Vector3(static_cast<float>(last - first + 1), LevelBuilder::kBorderHeight, 1.0f));
        }
    }
}

// A building's unit starts beside it, towards a side where the board goes on, so that it does
// not start wedged between its building and a wall.
void PlaceHomeUnit(Gameplay::Units::Unit& unit, const Tile& tile, const Vector3& offset) {
    // The larger horizontal part of the offset becomes the distance and its direction is dropped:
    // (0.2, 0.1, -0.6) gives 0.6, with the height 0.1 kept.
    const float d = std::max(std::abs(offset.x), std::abs(offset.z));
    Vector3 local(0.0f, offset.y, -d);
    // Backward is the first choice, then forward, left and right. A tile without neighbours keeps
    // the backward position. The neighbours must be linked before this runs.
    if (!tile.BackwardTile()) {
        if (tile.ForwardTile())
            local = Vector3(0.0f, offset.y, d);
        else if (tile.LeftTile())
            local = Vector3(-d, offset.y, 0.0f);
        else if (tile.RightTile())
            local = Vector3(d, offset.y, 0.0f);
    }
    unit.transform().SetLocalPosition(local);
}

}  // namespace

namespace {

// A tutorial level's root carries TutorialLevelData pointing at the controller of its steps;
// the hand it shows is the interface's.
void AddTutorial(GameObject& root, const LevelFile::TutorialSteps& steps) {
    GameObject* object = GameObject::Create("Tutorial", &root.transform());
    auto* controller = object->AddComponent<Tutorial::TutorialController>();
    controller->actions = steps.actions;
    controller->levelCenter = steps.levelCenter;
    root.AddComponent<Tutorial::TutorialLevelData>()->tutorialController = controller;
}

}  // namespace

GameObject* LevelBuilder::Build(const LevelFile& level, const GameTemplates& templates,
                                Engine::Transform* parent) {
    // A level without a name still gets a readable root object.
    GameObject* root = GameObject::Create(level.name.empty() ? "Level" : level.name, parent);
    auto* data = root->AddComponent<Data::LevelData>();
    data->cameraSize = level.cameraSize;
    data->redBotData = level.redBotData;
    data->purpleBotData = level.purpleBotData;
    data->yellowBotData = level.yellowBotData;
    if (level.tutorial) AddTutorial(*root, *level.tutorial);

    GameObject* tilesObject = GameObject::Create("Tiles", &root->transform());
    tilesObject->AddComponent<Gameplay::TilesContainer>();

    // The grid is row-major like the level's cells, and holes stay null.
    std::vector<Tile*> grid(static_cast<std::size_t>(level.columns * level.rows), nullptr);
    // Gives null both off the board and on a hole, so the callers below treat a board edge and a
    // gap alike.
    auto at = [&](int column, int row) -> Tile* {
        return level.IsInside(column, row) ? grid[row * level.columns + column] : nullptr;
    };
    for (int row = 0; row < level.rows; ++row) {
        for (int column = 0; column < level.columns; ++column) {
            const LevelFile::Cell& cell = level.At(column, row);
            if (cell.isHole) continue;
            Tile* tile = Engine::Instantiate(templates.tile, &tilesObject->transform());
            tile->gameObject().SetName(fmt::format("Tile {},{}", column, row));
            tile->transform().SetLocalPosition(
                level.BoardPosition(static_cast<float>(column), static_cast<float>(row)));
            tile->owner = cell.owner;
            grid[row * level.columns + column] = tile;
        }
    }
    // Links come from the grid, so they are always paired; the top row of the file is forward.
    for (int row = 0; row < level.rows; ++row) {
        // Linking needs a second pass, because while a tile is being created those to its right
        // and in the next row do not exist yet.
        for (int column = 0; column < level.columns; ++column) {
            Tile* tile = at(column, row);
            if (!tile) continue;
            tile->SetNeighbours(at(column, row - 1), at(column, row + 1), at(column + 1, row),
                                at(column - 1, row));
        }
    }

    for (const LevelFile::TileContent& content : level.contents) {
        // Contents must lie on real tiles: the pointer is used without a null check, so the level
        // has to be validated beforehand.
        Tile* tile = at(content.column, content.row);
        if (content.type == TileContentType::Tree) {
            auto* tree = Engine::Instantiate(templates.tree, tile->ObjectContainer());
            tile->SetTree(*tree);
            continue;
        }
        Building* building = Engine::Instantiate(
            templates.ForBuilding(BuildingTypeOf(content.type)), tile->ObjectContainer());
        // A content entry has no owner of its own, so the building, and its unit below, take the
        // tile's.
        building->owner = tile->owner;
        tile->SetBuilding(*building);
        // The building may come without a unit, and then there is nothing to place.
        if (auto* unit = building->unit.Get()) {
            unit->owner = tile->owner;
            PlaceHomeUnit(*unit, *tile, templates.Settings().unitOffset);
        }
    }

    GameObject* units = GameObject::Create("Units", &root->transform());
    for (const LevelFile::Unit& spec : level.units) {
        auto* unit = Engine::Instantiate(templates.ForUnit(spec.type), &units->transform());
        // Fractions are kept: on a 5 by 5 board, column 1.5 and row 0 give x = -0.5 and z = 2.
        unit->transform().SetLocalPosition(level.BoardPosition(spec.column, spec.row));
        unit->owner = spec.owner;
        // This runs after the contents loop so that the home's building is already set. A home on
        // a hole or off the board leaves the unit without a building.
        Tile* home = at(spec.homeColumn, spec.homeRow);
        unit->SetBuilding(home ? home->Building() : nullptr);
    }

    GameObject* borders = GameObject::Create("Borders", &root->transform());
    BuildBorders(level, borders->transform());

    GameObject* surface = GameObject::Create("Drag And Drop", &root->transform());
    surface->SetLayer(Layers::DragAndDrop);
    // With a thickness of 0.1 the top of the surface lies at -0.45, below the tile positions at
    // height 0.
    surface->transform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.0f));
    auto* plane = surface->AddComponent<Engine::BoxCollider>();
    // Twice the half extent is the board's full size, so the surface reaches 30 units past each
    // edge; 8 columns make it 68 wide. A drag that leaves the board can therefore still hit it.
    plane->SetSize(
        Vector3(2.0f * level.HalfWidth() + 60.0f, 0.1f, 2.0f * level.HalfDepth() + 60.0f));
    return root;
}

}  // namespace Content
