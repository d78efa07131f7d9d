/*
 * Keeps a square's owner, neighbours and content in step with what is shown. Ownership changes go
 * through OwnWith, which raises the event, stores the owner and then recolours the tile or hands
 * over to TileAnimator. Content hangs under objectContainer, while _currentBuilding and
 * _resourceItem are separate links filled by SetBuilding, SetTree and AssignIfHasContent. The
 * neighbour links decide the border pieces and are what the two tile searches walk.
 */
#include "game/Gameplay/Tiles/Tile.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Tiles/TileAnimator.h"
#include "game/Gameplay/Tiles/TileCollider.h"
#include "game/Gameplay/Tiles/TileComponentsSetter.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Tiles {

namespace {
bool Contains(const std::vector<Tile*>& tiles, const Tile* tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}
}  // namespace

Tile::Tile() = default;
Tile::Tile(const Tile& other) = default;
Tile::~Tile() = default;

// Passing the authored owner back in raises no event and only brings the materials in line with
// it.
void Tile::Start() {
    OwnWith(owner, nullptr, false);
}

Engine::Collider* Tile::Collider() const {
    return boxCollider.Get();
}
Buildings::Building* Tile::Building() const {
    return _currentBuilding.Get();
}
Gameplay::ResourceItem* Tile::ResourceItem() const {
    return _resourceItem.Get();
}
Engine::Transform* Tile::ObjectContainer() const {
    return objectContainer.Get();
}

// The static empty list lets a tile without a collider still return a reference that stays valid.
const std::vector<Engine::Ref<Units::Unit>>& Tile::CurrentUnits() const {
    static const std::vector<Engine::Ref<Units::Unit>> kNone;
    return tileCollider ? tileCollider->CurrentUnits() : kNone;
}

// Writes this tile's side only; the neighbour's link back needs its own call.
void Tile::SetForwardTile(Tile* tile) {
    forwardTile = tile;
    UpdateBorders();
}
void Tile::SetBackwardTile(Tile* tile) {
    backwardTile = tile;
    UpdateBorders();
}
void Tile::SetRightTile(Tile* tile) {
    rightTile = tile;
    UpdateBorders();
}
void Tile::SetLeftTile(Tile* tile) {
    leftTile = tile;
    UpdateBorders();
}

void Tile::SetNeighbours(Tile* forward, Tile* backward, Tile* right, Tile* left) {
    forwardTile = forward;
    backwardTile = backward;
    rightTile = right;
    leftTile = left;
    UpdateBorders();
}

void Tile::UpdateBorders() {
    if (componentsSetter) componentsSetter->UpdateBorders(*this);
}

// The same player again raises no event but still repaints or flips. A null conquer is accepted:
// the animator then uses 90 degrees.
void Tile::OwnWith(Model::Player player, Units::Unit* conquer, bool animated) {
    // Handlers run before the field changes: they read the old owner and get the new one.
    if (player != owner && !onTileConquered.Empty()) onTileConquered.Invoke(player);
    // Stored before the visual steps, which are handed the tile and not the new player.
    owner = player;
    // A tile with a tree is recoloured without the flip, even when animated is true.
    if (!animated || HasResource()) {
        if (componentsSetter) componentsSetter->UpdateMaterials(*this);
        return;
    }
    if (tileAnimator) tileAnimator->RotateAnimateOwning(conquer);
}

bool Tile::HasBuilding() const {
    return static_cast<bool>(_currentBuilding);
}
bool Tile::HasResource() const {
    return static_cast<bool>(_resourceItem);
}

// Looks at the container's children, not the links, so a plain decoration makes this true while
// IsEmpty is true as well.
bool Tile::HasContent() const {
    return objectContainer && objectContainer->childCount() > 0;
}

void Tile::SetBuilding(Buildings::Building& building) {
    _currentBuilding = &building;
    building.SetTile(this);
    Engine::Transform& t = building.transform();
    // The parent comes first because the position and scale below are relative to it.
    t.SetParent(objectContainer.Get(), true);
    t.SetLocalPosition(Engine::Vector3::zero);
    t.SetLocalScale(Engine::Vector3::one);
}

// Drops the link only; the building stays under the container and is not told.
void Tile::RemoveBuilding() {
    _currentBuilding.Reset();
}

// Rebuilds both links from what hangs under the container, and a link with no match becomes null.
// Without a container the old links stay.
void Tile::AssignIfHasContent() {
    if (!objectContainer) return;
    const Engine::GameObject& container = objectContainer->gameObject();
    _currentBuilding = container.GetComponentInChildren<Buildings::Building>();
    if (_currentBuilding) _currentBuilding->SetTile(this);
    _resourceItem = container.GetComponentInChildren<Gameplay::ResourceItem>();
    if (_resourceItem) _resourceItem->SetTile(this);
}

void Tile::SetTree(Gameplay::ResourceItem& tree) {
    Engine::Transform& t = tree.transform();
    t.SetParent(objectContainer.Get(), true);
    t.SetLocalPosition(Engine::Vector3::zero);
    _resourceItem = &tree;
}

void Tile::ClearObjectContainer() {
    if (objectContainer && objectContainer->childCount() > 0)
        Engine::DestroyImmediate(&objectContainer->GetChild(0)->gameObject());
}

std::vector<Tile*> Tile::GetBordersTiles() const {
    std::vector<Tile*> tiles;
    for (Tile* t : {BackwardTile(), ForwardTile(), LeftTile(), RightTile()})
        if (t) tiles.push_back(t);
    return tiles;
}

std::vector<Tile*> Tile::GetClosestTiles(int tileNumber) {
    std::vector<Tile*> result;
    // Must come before the cast, which would turn -1 into a huge count.
    if (tileNumber <= 0) return result;
    const auto wanted = static_cast<std::size_t>(tileNumber);
    std::vector<Tile*> frontier{this};
    std::vector<Tile*> candidates;
    // On an open board, 6 gives forward, right, backward and left, then the forward tile's own
    // forward and right. A seventh would be this tile, reached through the forward tile's backward
    // link.
    while (result.size() < wanted) {
        candidates.clear();
        if (frontier.empty()) break;
        for (Tile* tile : frontier) {
            for (Tile* next :
                 {tile->ForwardTile(), tile->RightTile(), tile->BackwardTile(), tile->LeftTile()})
                if (next && !Contains(result, next)) candidates.push_back(next);
        }
        // The reachable tiles have run out, so the result is shorter than asked: two tiles linked
        // only to each other give 2 for a request of 5.
        if (candidates.empty()) break;
        for (Tile* candidate : candidates) {
            // Two tiles of one ring can offer the same neighbour: the forward-right tile comes
            // from both the forward and the right one.
            if (Contains(result, candidate)) continue;
            result.push_back(candidate);
            if (result.size() == wanted) break;
        }
        // A repeated frontier tile only offers what its first copy offered, so dropping the
        // repeats keeps the order of the result and stops the frontier from growing per ring.
        frontier.clear();
        for (Tile* candidate : candidates)
            if (!Contains(frontier, candidate)) frontier.push_back(candidate);
    }
    return result;
}

}  // namespace Gameplay::Tiles
