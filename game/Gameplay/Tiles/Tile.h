#pragma once

#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Gameplay/Model/Player.h"

namespace Engine {
class BoxCollider;
class Collider;
class Transform;
}  // namespace Engine
namespace Gameplay {
class ResourceItem;
}
namespace Gameplay::Buildings {
class Building;
}
namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Tiles {

class TileAnimator;
class TileCollider;
class TileComponentsSetter;

// A square of the board: four neighbours, an owner, at most one building or tree, and the units
// currently over it.
class Tile final : public Engine::Component {
public:
    Tile();
    Tile(const Tile& other);
    ~Tile() override;

    // Authored in the level's template.
    Engine::Ref<Tile> forwardTile;
    Engine::Ref<Tile> backwardTile;
    Engine::Ref<Tile> rightTile;
    Engine::Ref<Tile> leftTile;
    Engine::Ref<TileComponentsSetter> componentsSetter;
    Engine::Ref<TileAnimator> tileAnimator;
    Engine::Ref<Engine::Transform> objectContainer;
    Engine::Ref<Engine::BoxCollider> boxCollider;
    Engine::Ref<TileCollider> tileCollider;
    Model::Player owner = Model::Player::None;
    std::vector<std::string> messages;

    // Raised with the new owner before it is stored.
    Engine::Event<Model::Player> onTileConquered;

    void Start() override;

    Engine::Collider* Collider() const;
    Buildings::Building* Building() const;
    Gameplay::ResourceItem* ResourceItem() const;
    Engine::Transform* ObjectContainer() const;
    // The trigger volume's live list (not a copy).
    const std::vector<Engine::Ref<Units::Unit>>& CurrentUnits() const;

    Tile* ForwardTile() const { return forwardTile.Get(); }
    Tile* BackwardTile() const { return backwardTile.Get(); }
    Tile* RightTile() const { return rightTile.Get(); }
    Tile* LeftTile() const { return leftTile.Get(); }
    // Writing a neighbour refreshes the border pieces.
    void SetForwardTile(Tile* tile);
    void SetBackwardTile(Tile* tile);
    void SetRightTile(Tile* tile);
    void SetLeftTile(Tile* tile);
    // All four at once, with one refresh of the border pieces.
    void SetNeighbours(Tile* forward, Tile* backward, Tile* right, Tile* left);

    void OwnWith(Model::Player player, Units::Unit* conquer, bool animated);
    Model::Player GetOwner() const { return owner; }
    bool GetIsUnowned() const { return owner == Model::Player::None; }
    bool HasOwner() const { return owner != Model::Player::None; }

    bool HasBuilding() const;
    bool HasResource() const;
    bool IsEmpty() const { return !HasBuilding() && !HasResource(); }
    // Any child of the container counts, whatever it is.
    bool HasContent() const;

    void SetBuilding(Buildings::Building& building);
    void RemoveBuilding();
    void AssignIfHasContent();
    void SetTree(Gameplay::ResourceItem& tree);
    void ClearObjectContainer();

    // Existing neighbours in the order backward, forward, left, right.
    std::vector<Tile*> GetBordersTiles() const;
    // Up to tileNumber distinct tiles by rings of neighbours, nearest first; the tile itself comes
    // back through its neighbours' links in the second ring.
    std::vector<Tile*> GetClosestTiles(int tileNumber);

private:
    void UpdateBorders();

    Engine::Ref<Buildings::Building> _currentBuilding;
    Engine::Ref<Gameplay::ResourceItem> _resourceItem;
};

}  // namespace Gameplay::Tiles
