#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Gameplay/ItemType.h"

namespace Engine {
class Animator;
}
namespace Gameplay::Tiles {
class Tile;
}

namespace Gameplay {

// A tree on a tile; farmers gather wood from it.
class ResourceItem final : public Engine::Component {
public:
    ResourceItem();
    ResourceItem(const ResourceItem& other);
    ~ResourceItem() override;

    Engine::Ref<Engine::Animator> itemAnimator;
    ItemType Type = ItemType::Tree;
    // Hash of the animator trigger "Collision".
    int CollisionTrigger = 0;

    Tiles::Tile* Tile() const;
    void SetTile(Tiles::Tile* tile);

    bool IsTree() const { return Type == ItemType::Tree; }
    void OnCollision();

private:
    Engine::Ref<Tiles::Tile> _tile;
};

}  // namespace Gameplay
