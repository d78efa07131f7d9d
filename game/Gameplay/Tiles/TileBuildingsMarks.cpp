/*
 * Moves the placement mark to a tile and switches between its two pictures. Init must run before
 * SetToTile, which uses the stored offset.
 */
#include "game/Gameplay/Tiles/TileBuildingsMarks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Gameplay::Tiles {

TileBuildingsMarks::TileBuildingsMarks() = default;
TileBuildingsMarks::TileBuildingsMarks(const TileBuildingsMarks& other) = default;
TileBuildingsMarks::~TileBuildingsMarks() = default;

void TileBuildingsMarks::Init(const Engine::Vector3& offset, const Engine::Vector3& scale) {
    transform().SetPosition(offset);
    _offset = offset;
    transform().SetLocalScale(scale);
}

// At most one shows: the cross when building is not possible, the outline when it is.
void TileBuildingsMarks::SetActive(bool isActive, bool isCanBuild) {
    if (redCross) redCross->SetActive(isActive && !isCanBuild);
    if (outline) outline->SetActive(isActive && isCanBuild);
}

void TileBuildingsMarks::SetToTile(const Tile& tile) {
    const Engine::Vector3 at = tile.transform().position();
    // With offset (0, 0.5, -1), a tile at (4, 0, 6) puts the mark at (4, 0.5, 5).
    transform().SetPosition(Engine::Vector3(at.x, _offset.y, at.z + _offset.z));
}

}  // namespace Gameplay::Tiles
