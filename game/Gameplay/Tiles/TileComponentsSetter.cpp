/*
 * Shapes and colours a tile from its neighbours and its owner. UpdateBorders shows the border
 * pieces, then has UpdatePlatformComponents count the missing neighbours, choose one platform and
 * one stage, hide the rest and pose the stages from authored tables. UpdateMaterials is separate
 * and depends on the owner alone. The active flags of the platform objects are the only record of
 * the current choice, and GetCurrentPlatformRenderer reads it back from them.
 */
#include "game/Gameplay/Tiles/TileComponentsSetter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "game/Gameplay/Model/OwnerColor.h"
#include "game/Gameplay/Tiles/Tile.h"

namespace Gameplay::Tiles {

namespace {

using Side = RelatedTileDirection;

bool Has(const std::vector<Side>& sides, Side side) {
    return std::find(sides.begin(), sides.end(), side) != sides.end();
}

// An unassigned piece is skipped, so a tile may be authored without it.
void Show(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

TileComponentsSetter::TileComponentsSetter() = default;
TileComponentsSetter::TileComponentsSetter(const TileComponentsSetter& other) = default;
TileComponentsSetter::~TileComponentsSetter() = default;

// The order matters to GetCurrentPlatformRenderer, which stops at the first active entry.
std::vector<Engine::MeshRenderer*> TileComponentsSetter::PlatformRenderers() const {
    return {mainPlaftformRenderer.Get(),
            oneCornerTopLeftPlaftformRenderer.Get(),
            oneCornerTopRightPlaftformRenderer.Get(),
            oneCornerBottomRightPlaftformRenderer.Get(),
            oneCornerBottomLeftPlaftformRenderer.Get(),
            twoCornersTopPlaftformRenderer.Get(),
            twoCornersRightPlaftformRenderer.Get(),
            twoCornersBottomPlaftformRenderer.Get(),
            twoCornersLeftPlaftformRenderer.Get()};
}

void TileComponentsSetter::UpdateBorders(Tile& tile) {
    Show(forwardBorder, !tile.ForwardTile());
    Show(backwardBorder, !tile.BackwardTile());
    Show(rightBorder, !tile.RightTile());
    Show(leftBorder, !tile.LeftTile());
    UpdatePlatformComponents(tile);
}

// The number of missing sides selects the case, and which sides they are selects the piece within
// it. With no side missing, data keeps its default values.
void TileComponentsSetter::UpdatePlatformComponents(Tile& tile) {
    const std::vector<Side> missed = GetMissedRelatedTilesDirections(tile);
    Engine::MeshRenderer* platform = nullptr;
    const Engine::Ref<Engine::GameObject>* stage = nullptr;
    TileComponentsData data;

    switch (missed.size()) {
        case 0:
            platform = mainPlaftformRenderer.Get();
            stage = &centerPlatformStage;
            break;
        case 1:
            platform = mainPlaftformRenderer.Get();
            stage = &mainPlaftformStage;
            data = GetComponentsDataForDirections(missed, oneMissedDirectionsDatas);
            break;
        case 2: {
            const bool f = Has(missed, Side::Forward), r = Has(missed, Side::Right);
            const bool b = Has(missed, Side::Backward), l = Has(missed, Side::Left);
            // Two opposite sides missing: no rounded platform fits, and a corridor tile is still
            // played on, so it keeps the square one rather than vanish.
            platform = mainPlaftformRenderer.Get();
            // Exactly two flags are true here, so at most one of these tests holds. With Forward
            // and Left missing only f && l passes, giving the top left piece; with Forward and
            // Backward missing none passes.
            if (f && l) platform = oneCornerTopLeftPlaftformRenderer.Get();
            if (f && r) platform = oneCornerTopRightPlaftformRenderer.Get();
            if (r && b) platform = oneCornerBottomRightPlaftformRenderer.Get();
            if (b && l) platform = oneCornerBottomLeftPlaftformRenderer.Get();
            stage = &oneCornerPlaftformStage;
            data = GetComponentsDataForDirections(missed, twoMissedDirectionsDatas);
            break;
        }
        case 3:
            // One neighbour is left, and it alone decides. If only the Backward tile exists,
            // Forward, Right and Left are missing and the top piece is taken.
            if (!Has(missed, Side::Backward)) platform = twoCornersTopPlaftformRenderer.Get();
            if (!Has(missed, Side::Left)) platform = twoCornersRightPlaftformRenderer.Get();
            if (!Has(missed, Side::Forward)) platform = twoCornersBottomPlaftformRenderer.Get();
            if (!Has(missed, Side::Right)) platform = twoCornersLeftPlaftformRenderer.Get();
            stage = &twoCornersPlaftformStage;
            data = GetComponentsDataForDirections(missed, threeMissedDirectionsData);
            break;
        // All four sides are missing, so the first entry that lists nothing but these sides fits,
        // whatever its combination.
        default:
            platform = mainPlaftformRenderer.Get();
            stage = &twoCornersPlaftformStage;
            data = GetComponentsDataForDirections(missed, threeMissedDirectionsData);
            break;
    }

    // A chosen field that is unassigned leaves platform null, which equals no renderer, so every
    // assigned platform is hidden.
    for (Engine::MeshRenderer* renderer : PlatformRenderers())
        if (renderer) renderer->gameObject().SetActive(renderer == platform);
    // Stages are compared by the address of the field, not by the object it refers to, so an
    // unassigned stage causes no false match.
    for (const auto* s : {&mainPlaftformStage, &oneCornerPlaftformStage, &twoCornersPlaftformStage,
                          &centerPlatformStage})
        Show(*s, s == stage);

    // The pose goes to hidden stages too, which has no visible effect; the centre stage is left
    // out and keeps its authored pose.
    for (const auto* s :
         {&mainPlaftformStage, &oneCornerPlaftformStage, &twoCornersPlaftformStage}) {
        if (!*s) continue;
        Engine::Transform& t = (*s)->transform();
        t.SetLocalPosition(data.stageLocalPosition);
        t.SetLocalEulerAngles(data.stageLocalRotation);
    }
}

void TileComponentsSetter::UpdateMaterials(Tile& tile) {
    const auto& material = Model::ForOwner(tile.GetOwner(), unownedMaterial, mainMaterial,
                                           redMaterial, purpleMaterial, yellowMaterial);
    // Hidden platforms are coloured as well, so a later change of shape shows the right owner
    // without another call.
    for (Engine::MeshRenderer* renderer : PlatformRenderers())
        if (renderer) renderer->SetMaterial(material);
}

Engine::MeshRenderer* TileComponentsSetter::GetCurrentPlatformRenderer() const {
    for (Engine::MeshRenderer* renderer : PlatformRenderers())
        if (renderer && renderer->gameObject().activeSelf()) return renderer;
    return nullptr;
}

// Gives zero to four sides, each at most once, which is what the switch on the size relies on.
std::vector<RelatedTileDirection> TileComponentsSetter::GetMissedRelatedTilesDirections(
    const Tile& tile) const {
    std::vector<Side> missed;
    if (!tile.ForwardTile()) missed.push_back(Side::Forward);
    if (!tile.RightTile()) missed.push_back(Side::Right);
    if (!tile.BackwardTile()) missed.push_back(Side::Backward);
    if (!tile.LeftTile()) missed.push_back(Side::Left);
    return missed;
}

TileComponentsData TileComponentsSetter::GetComponentsDataForDirections(
    const std::vector<RelatedTileDirection>& missedDirections,
    const std::vector<TileComponentsData>& datas) const {
    // An entry fits when all its sides are missing, even if more are: with Forward, Right and Left
    // missing, an entry for Forward and Right fits. The first fit wins, so the order of the table
    // counts, and an entry without sides fits everything.
    for (const TileComponentsData& data : datas) {
        const bool fits = std::all_of(data.missedDirections.begin(), data.missedDirections.end(),
                                      [&](Side side) { return Has(missedDirections, side); });
        if (fits) return data;
    }
    return {};
}

}  // namespace Gameplay::Tiles
