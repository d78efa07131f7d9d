/*
 * Links a tree to its tile and answers a collision by firing an animator trigger, whose hash the
 * constructor works out once. Without an animator a collision does nothing.
 */
#include "game/Gameplay/ResourceItem.h"

#include "engine/animation/Animator.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Gameplay {

ResourceItem::ResourceItem() : CollisionTrigger(Engine::Animator::StringToHash("Collision")) {}
ResourceItem::ResourceItem(const ResourceItem& other) = default;
ResourceItem::~ResourceItem() = default;

Tiles::Tile* ResourceItem::Tile() const {
    return _tile.Get();
}

void ResourceItem::SetTile(Tiles::Tile* tile) {
    _tile = tile;
}

void ResourceItem::OnCollision() {
    if (itemAnimator) itemAnimator->SetTrigger(CollisionTrigger);
}

}  // namespace Gameplay
