#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Content {

class GameTemplates;
struct LevelFile;

// Turns a validated level file into the hierarchy the match controller expects:
//   <level>            LevelData
//     Tiles            TilesContainer; one tile per grid cell, linked to its grid neighbours
//     Units            the file's extra units
//     Borders          solid boxes around the board and over every hole
//     Drag And Drop    the wide surface under the board that the drag ray hits
class LevelBuilder {
public:
    static constexpr float kBorderHeight = 1.0f;

    static Engine::GameObject* Build(const LevelFile& level, const GameTemplates& templates,
                                     Engine::Transform* parent);
};

}  // namespace Content
