#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
}

namespace Gameplay::Tiles {

class Tile;

// The placement mark shown while a building is dragged over the board.
class TileBuildingsMarks : public Engine::Component {
public:
    TileBuildingsMarks();
    TileBuildingsMarks(const TileBuildingsMarks& other);
    ~TileBuildingsMarks() override;

    Engine::Ref<Engine::GameObject> outline;
    Engine::Ref<Engine::GameObject> redCross;

    void Init(const Engine::Vector3& offset, const Engine::Vector3& scale);
    void SetActive(bool isActive, bool isCanBuild);
    // Takes the tile's x exactly; height and z offset stay as Init set them.
    void SetToTile(const Tile& tile);

private:
    Engine::Vector3 _offset;
};

}  // namespace Gameplay::Tiles
