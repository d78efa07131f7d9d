/*
 * Declares the component that picks a tile's platform, stage, borders and material from its
 * neighbours and owner. The pieces and pose tables are public fields filled from outside; the
 * methods only switch, pose and colour what they refer to.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Gameplay/Tiles/TileComponentsData.h"

namespace Engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Gameplay::Tiles {

class Tile;

// The tile's platform pieces, borders and owner colour.
class TileComponentsSetter : public Engine::Component {
public:
    TileComponentsSetter();
    TileComponentsSetter(const TileComponentsSetter& other);
    ~TileComponentsSetter() override;

    // In the names below, top, right, bottom and left answer to the Forward, Right, Backward and
    // Left sides. A one corner piece is for two adjacent missing sides, a two corners piece for
    // three.
    Engine::Ref<Engine::MeshRenderer> mainPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> oneCornerTopLeftPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> oneCornerTopRightPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> oneCornerBottomRightPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> oneCornerBottomLeftPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> twoCornersTopPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> twoCornersRightPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> twoCornersBottomPlaftformRenderer;
    Engine::Ref<Engine::MeshRenderer> twoCornersLeftPlaftformRenderer;
    Engine::Ref<Engine::GameObject> mainPlaftformStage;
    Engine::Ref<Engine::GameObject> oneCornerPlaftformStage;
    Engine::Ref<Engine::GameObject> twoCornersPlaftformStage;
    // Shown only when no neighbour is missing.
    Engine::Ref<Engine::GameObject> centerPlatformStage;
    Engine::Ref<Engine::GameObject> forwardBorder;
    Engine::Ref<Engine::GameObject> backwardBorder;
    Engine::Ref<Engine::GameObject> rightBorder;
    Engine::Ref<Engine::GameObject> leftBorder;
    std::shared_ptr<Engine::Material> unownedMaterial;
    std::shared_ptr<Engine::Material> mainMaterial;
    std::shared_ptr<Engine::Material> redMaterial;
    std::shared_ptr<Engine::Material> purpleMaterial;
    std::shared_ptr<Engine::Material> yellowMaterial;
    // Each table is searched from the front and the first fitting entry is used, so an entry with
    // fewer sides hides later ones that include them.
    std::vector<TileComponentsData> oneMissedDirectionsDatas;
    std::vector<TileComponentsData> twoMissedDirectionsDatas;
    // Used for three missing sides and also for four.
    std::vector<TileComponentsData> threeMissedDirectionsData;

    // Shows each border piece exactly where the neighbour is missing.
    void UpdateBorders(Tile& tile);
    // UpdateBorders ends with this call; used alone, it leaves the borders as they are.
    void UpdatePlatformComponents(Tile& tile);
    // The tile owner's material on all nine platform renderers, shown or not.
    void UpdateMaterials(Tile& tile);
    // The first platform renderer, in field order, whose object is active; null if none.
    Engine::MeshRenderer* GetCurrentPlatformRenderer() const;
    std::vector<RelatedTileDirection> GetMissedRelatedTilesDirections(const Tile& tile) const;
    // Returns a copy of the entry, or default data when none fits.
    TileComponentsData GetComponentsDataForDirections(
        const std::vector<RelatedTileDirection>& missedDirections,
        const std::vector<TileComponentsData>& datas) const;

private:
    // Unassigned fields come back as null, so callers must test each pointer.
    std::vector<Engine::MeshRenderer*> PlatformRenderers() const;
};

}  // namespace Gameplay::Tiles
