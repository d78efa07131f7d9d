/*
 * Keeps a building's owner, lives, unit and tile, and passes each change on to the parts that
 * display it. Owner changes reach the unit and the materials, and life changes reach the castle
 * level setter and the animator. These parts are optional and are checked before use.
 * DestroyBuilding ends the building's part in play at once, but the object lingers for its effect.
 */
#include "game/Gameplay/Buildings/Building.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/Gameplay/Buildings/BaseBuildingAnimator.h"
#include "game/Gameplay/Buildings/CastleLevelSetter.h"
#include "game/Gameplay/Model/OwnerColor.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Buildings {

Building::Building() = default;
Building::Building(const Building& other) = default;
Building::~Building() = default;

void Building::Awake() {
    _castleLevelSetter = GetComponent<Buildings::CastleLevelSetter>();
    if (_castleLevelSetter) _castleLevelSetter->SetLevel(numberOfLives);
}

// Applies whatever owner and unit were set as fields, without going through SetOwner or SetUnit.
void Building::Start() {
    UpdateUnit();
    UpdateMaterials();
}

void Building::SetOwner(Model::Player player) {
    owner = player;
    if (unit) unit->SetPlayer(owner);
    UpdateMaterials();
}

Units::Unit* Building::Unit() const {
    return unit.Get();
}
Tiles::Tile* Building::Tile() const {
    return _tile.Get();
}
void Building::SetTile(Tiles::Tile* tile) {
    _tile = tile;
}

Buildings::CastleLevelSetter* Building::CastleLevelSetter() const {
    return _castleLevelSetter.Get();
}
void Building::SetCastleLevelSetter(Buildings::CastleLevelSetter* setter) {
    _castleLevelSetter = setter;
}

void Building::IncreaseLife() {
    // At MaxLives the count stays put, but the level is still set and the animation still
    // requested.
    numberOfLives = std::min(numberOfLives + 1, MaxLives);
    if (_castleLevelSetter) _castleLevelSetter->SetLevel(numberOfLives);
    if (buildingAnimator) buildingAnimator->AnimateLifeIncreased();
}

void Building::DecreaseLife() {
    // Stops at 0, so a further hit at 0 leaves 0. Reaching it does not destroy the building here;
    // that takes a separate call to DestroyBuilding.
    numberOfLives = std::max(numberOfLives - 1, 0);
    if (_castleLevelSetter) _castleLevelSetter->SetLevel(numberOfLives);
    if (buildingAnimator) buildingAnimator->AnimateLifeDecrease(numberOfLives);
}

void Building::UpdateMaterials() {
    if (meshRenderers.empty()) return;
    // Any owner other than the three computer players, None included, shows mainMaterial.
    const auto& material = Model::ForOwner(owner, mainMaterial, mainMaterial, redMaterial,
                                           purpleMaterial, yellowMaterial);
    for (const auto& renderer : meshRenderers)
        if (renderer) renderer->SetMaterial(material);
}

// Links the unit back to this building and gives it the same owner.
void Building::UpdateUnit() {
    if (!unit) return;
    unit->SetPlayer(owner);
    unit->SetBuilding(this);
}

// Null detaches the unit; the one replaced is not told.
void Building::SetUnit(Units::Unit* newUnit) {
    unit = newUnit;
    UpdateUnit();
}

void Building::OnBuilt() {
    if (buildingAnimator) buildingAnimator->AnimateBuilding();
}

void Building::OnCollisionWithUnit() {
    if (buildingAnimator) buildingAnimator->AnimateCollision();
}

void Building::DestroyBuilding() {
    if (buildingAnimator) buildingAnimator->AnimateDestroy();
    // Only the renderers' objects are switched off here, not this one, which stays until the
    // delayed destruction.
    for (const auto& renderer : meshRenderers)
        if (renderer) renderer->gameObject().SetActive(false);
    // The collider and the tile are released now, since otherwise the ruin would block both for
    // the three seconds it remains.
    if (boxCollider) boxCollider->SetEnabled(false);
    if (_tile) _tile->RemoveBuilding();
    // Late enough for the destruction effect to play.
    Engine::Destroy(&gameObject(), 3.0f);
}

}  // namespace Gameplay::Buildings
