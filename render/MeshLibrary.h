#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/Mesh.h"

namespace Render {

// The procedural models the game's templates name ("TilePlatform", "Castle2", "Farmer", ...),
// built once. Model space: one world unit is one tile, y up, +z forward; a tile platform fills
// x, z in [-0.5, 0.5] with its top at y = 0, and buildings and units stand on y = 0.
class MeshLibrary {
public:
    struct Model {
        std::string name;
        MeshData mesh;
        // The mesh is a unit box (-0.5..0.5) stretched to the renderer's localBounds: borders,
        // the ground and the placement marks take their size from the template.
        bool fitToBounds = false;
        // Drawn after the solid models, blended and without writing depth: its vertices' tint is
        // how much they darken what lies under them (soft blob shadows).
        bool shadow = false;
        // Seen only from above, where the light gives it the clear colour exactly: the renderer
        // leaves it to the clear and saves shading the screen a second time (the ground).
        bool backdrop = false;
    };

    static constexpr int kNone = -1;

    // Every named model plus the fallback cube.
    static MeshLibrary Build();

    // kNone for a name that has no model.
    int Find(const std::string& name) const;
    // The small cube drawn in place of an unknown name.
    int fallback() const { return _fallback; }

    const Model& model(int id) const { return _models[static_cast<std::size_t>(id)]; }
    const std::vector<Model>& models() const { return _models; }
    int size() const { return static_cast<int>(_models.size()); }

    // The names of the game's models, in the order Build() lays them out.
    static const std::vector<std::string>& Names();

private:
    int Add(std::string name, MeshData mesh, bool fitToBounds, bool shadow = false);

    std::vector<Model> _models;
    std::unordered_map<std::string, int> _byName;
    int _fallback = kNone;
};

}  // namespace Render
