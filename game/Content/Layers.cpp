/*
 * Gives the physics layers their names, switches off collisions for the ray surfaces and builds
 * the bit masks that casts use to pick layers.
 */
#include "game/Content/Layers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace Content {

void Layers::Register() {
    using Engine::LayerMask;
    using Engine::Physics;
    LayerMask::SetLayerName(Tile, TileName);
    LayerMask::SetLayerName(Tapable, TapableName);
    LayerMask::SetLayerName(DragAndDrop, DragAndDropName);
    LayerMask::SetLayerName(Unit, UnitName);
    LayerMask::SetLayerName(Building, BuildingName);
    LayerMask::SetLayerName(Border, BorderName);
    LayerMask::SetLayerName(UnitTap, UnitTapName);

    // The tap, drop and placement surfaces exist for rays only: nothing may bump into them.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        // The loop covers every layer, these three included, so the surfaces ignore each other
        // too.
        Physics::IgnoreLayerCollision(Tapable, layer, true);
        Physics::IgnoreLayerCollision(DragAndDrop, layer, true);
        Physics::IgnoreLayerCollision(UnitTap, layer, true);
    }
}

int Layers::UnitCollisionMask() {
    // Each layer number becomes one bit; the ray surfaces are left out, so the cast passes through
    // them.
    return (1 << Tile) | (1 << Unit) | (1 << Building) | (1 << Border) | (1 << Default);
}

int Layers::TapMask() {
    return 1 << UnitTap;
}

}  // namespace Content
