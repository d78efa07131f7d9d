#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/Data/BotData.h"
#include "game/Gameplay/Model/Player.h"
#include "game/Gameplay/Units/UnitType.h"
#include "game/Tutorial/TutorialAction.h"

namespace Content {

// What a tile may hold: one building or one tree.
enum class TileContentType { Castle, Farm, SpyShelter, Tower, Tree };

// A level as read from its JSON file and validated: a grid of tiles (row 0 is the top of the
// file, the farthest forward), their contents, extra units and the level's tuning.
struct LevelFile {
    struct Cell {
        bool isHole = false;
        Gameplay::Model::Player owner = Gameplay::Model::Player::None;
    };
    struct TileContent {
        int column = 0;
        int row = 0;
        TileContentType type = TileContentType::Tree;
    };
    struct Unit {
        Gameplay::Units::UnitType type = Gameplay::Units::UnitType::Farmer;
        Gameplay::Model::Player owner = Gameplay::Model::Player::None;
        int homeColumn = 0;
        int homeRow = 0;
        // Board coordinates in tiles; fractions place a unit between tile centres.
        float column = 0.0f;
        float row = 0.0f;
    };

    std::string name;
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells;  // row-major
    std::vector<TileContent> contents;
    std::vector<Unit> units;
    float cameraSize = 12.0f;
    Data::BotData redBotData;
    Data::BotData purpleBotData;
    Data::BotData yellowBotData;
    // A tutorial level's steps and the point its hints aim near; none for other levels.
    struct TutorialSteps {
        Engine::Vector3 levelCenter;
        std::vector<Tutorial::TutorialAction> actions;
    };
    std::optional<TutorialSteps> tutorial;

    bool IsInside(int column, int row) const {
        return column >= 0 && row >= 0 && column < columns && row < rows;
    }
    const Cell& At(int column, int row) const { return cells[row * columns + column]; }
    bool IsTile(int column, int row) const {
        return IsInside(column, row) && !At(column, row).isHole;
    }
    const TileContent* ContentAt(int column, int row) const {
        for (const TileContent& c : contents)
            if (c.column == column && c.row == row) return &c;
        return nullptr;
    }
    int TileCount() const {
        int n = 0;
        for (const Cell& c : cells) n += c.isHole ? 0 : 1;
        return n;
    }

    // Tiles are one world unit wide, the board is centred on the origin and the top row of the
    // file lies farthest along +z.
    Engine::Vector3 BoardPosition(float column, float row) const {
        return {column - 0.5f * static_cast<float>(columns - 1), 0.0f,
                0.5f * static_cast<float>(rows - 1) - row};
    }
    // Half extents of the board in world units.
    float HalfWidth() const { return 0.5f * static_cast<float>(columns); }
    float HalfDepth() const { return 0.5f * static_cast<float>(rows); }
};

}  // namespace Content
