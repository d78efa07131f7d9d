/*
 * Provides the shared fixture for the board tests: it resets the global engine state, then builds
 * single tiles or linked grids out of real game components. MakeTile creates the root object and
 * its children and connects them through the tile's fields, and MakeGrid calls it for each cell
 * before joining the neighbours. The tiles take their owner materials from one set held by the
 * fixture, so a test can compare materials by pointer. A derived fixture with its own SetUp has to
 * call the one here first.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Tiles/TileAnimator.h"
#include "game/Gameplay/Tiles/TileCollider.h"
#include "game/Gameplay/Tiles/TileComponentsSetter.h"
#include "game/Utils/SceneObjectRef.h"

namespace BoardTests {

// SetUp gives this layer the name "Tile", and MakeTile puts the solid box on it. Both must use the
// same number for lookups by layer name to find tiles.
inline constexpr int kTileLayer = 8;

// Owner materials shared by the tiles, units and buildings of a test.
struct OwnerMaterials {
    // Each owner gets a separate instance, so comparing pointers is enough to tell which one a
    // renderer was given.
    std::shared_ptr<Engine::Material> unowned = std::make_shared<Engine::Material>("Unowned");
    std::shared_ptr<Engine::Material> main = std::make_shared<Engine::Material>("Main");
    std::shared_ptr<Engine::Material> red = std::make_shared<Engine::Material>("Red");
    std::shared_ptr<Engine::Material> purple = std::make_shared<Engine::Material>("Purple");
    std::shared_ptr<Engine::Material> yellow = std::make_shared<Engine::Material>("Yellow");
};

// A runtime on a virtual clock, the "Tile" layer named, and a tile factory.
class BoardTest : public ::testing::Test {
protected:
    // The runtime is a fixture member and already exists when this runs, so these resets apply
    // after its construction. The fixed seed makes random choices repeat from run to run.
    void SetUp() override {
        Engine::Physics::ResetAll();
        Engine::LayerMask::SetLayerName(kTileLayer, "Tile");
        Engine::Random::InitState(1234);
    }
    void TearDown() override {
        // Ends the life of every object a test has created. Raw pointers from the factories are
        // not to be used after this.
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Physics::ResetAll();
    }

    // A tile as the level builder makes one: solid box on "Tile" naming the tile, a trigger
    // volume, an object container and a square platform renderer.
    Gameplay::Tiles::Tile* MakeTile(const std::string& name, const Engine::Vector3& position,
                                    Gameplay::Model::Player owner = Gameplay::Model::Player::None) {
        // Lives until the function returns, so the scope closes on a fully connected tile and not
        // on one with fields still unset.
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* tile = go->AddComponent<Gameplay::Tiles::Tile>();
        tile->owner = owner;

        Engine::GameObject* box = Engine::GameObject::Create(name + " box", &go->transform());
        // The layer is set on the box child alone. The root and the trigger volume get no layer
        // here, so a query limited to "Tile" is aimed at the solid box.
        box->SetLayer(kTileLayer);
        tile->boxCollider = box->AddComponent<Engine::BoxCollider>();
        // A physics hit reports the box, which is a child object. This reference leads from there
        // back to the root that carries the Tile.
        box->AddComponent<Utils::SceneObjectRef>()->RefObject = go;

        Engine::GameObject* volume = Engine::GameObject::Create(name + " volume", &go->transform());
        auto* trigger = volume->AddComponent<Engine::BoxCollider>();
        // As a trigger the volume detects overlaps without blocking anything, unlike the solid box
        // above.
        trigger->SetIsTrigger(true);
        tile->tileCollider = volume->AddComponent<Gameplay::Tiles::TileCollider>();

        tile->objectContainer =
            &Engine::GameObject::Create(name + " objects", &go->transform())->transform();

        auto* setter = go->AddComponent<Gameplay::Tiles::TileComponentsSetter>();
        Engine::GameObject* platform =
            Engine::GameObject::Create(name + " platform", &go->transform());
        setter->mainPlaftformRenderer =
            platform->AddComponent<Engine::MeshRenderer>("TilePlatform");
        // The tiles share these instances with the fixture, so changing a material's properties in
        // a test would show on the other tiles too.
        setter->unownedMaterial = materials.unowned;
        setter->mainMaterial = materials.main;
        setter->redMaterial = materials.red;
        setter->purpleMaterial = materials.purple;
        setter->yellowMaterial = materials.yellow;
        tile->componentsSetter = setter;
        tile->tileAnimator = go->AddComponent<Gameplay::Tiles::TileAnimator>();
        return tile;
    }

    // A columns x rows grid, one unit per tile, +z = next row; links paired as a level has them.
    std::vector<std::vector<Gameplay::Tiles::Tile*>> MakeGrid(int columns, int rows) {
        // Indexed by column first: grid[2][0] is the tile at x = 2, z = 0, named "tile 2,0".
        std::vector<std::vector<Gameplay::Tiles::Tile*>> grid(columns);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                grid[c].push_back(
                    MakeTile("tile " + std::to_string(c) + "," + std::to_string(r),
                             Engine::Vector3(static_cast<float>(c), 0.0f, static_cast<float>(r))));
        // Linking needs a second pass because forward and right point to tiles that are created
        // later. Links over the edge are not set: in a 2 x 2 grid, tile 0,0 gets forward 0,1 and
        // right 1,0, while its backward and left stay as they were.
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                Gameplay::Tiles::Tile* t = grid[c][r];
                if (r + 1 < rows) t->forwardTile = grid[c][r + 1];
                if (r > 0) t->backwardTile = grid[c][r - 1];
                if (c + 1 < columns) t->rightTile = grid[c + 1][r];
                if (c > 0) t->leftTile = grid[c - 1][r];
            }
        }
        return grid;
    }

    // Reads the renderer through the tile's componentsSetter, so it suits tiles that have one, as
    // those from MakeTile do.
    static Engine::MeshRenderer* Platform(const Gameplay::Tiles::Tile& tile) {
        return tile.componentsSetter->mainPlaftformRenderer.Get();
    }

    // Declared before the runtime, so the materials are still there while the runtime is being
    // destroyed.
    OwnerMaterials materials;
    Engine::Runtime runtime;
};

}  // namespace BoardTests
