#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace Engine::PhysicsDetail {
namespace {

// The grid must report exactly the brute-force set, each item once, whatever the sizes.
TEST(SpatialGrid, QueriesMatchBruteForceWithoutDuplicates) {
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<SpatialGrid::Item> items;
    for (int i = 0; i < 400; ++i) {
        Vector3 c(next() * 40 - 20, next() * 4 - 2, next() * 40 - 20);
        // Mostly small, a few spanning many cells (the oversized path).
        float s = i % 50 == 0 ? 15.0f : 0.1f + next() * 1.5f;
        items.push_back({{c - Vector3(s, s * 0.5f, s), c + Vector3(s, s * 0.5f, s)}, i});
    }
    SpatialGrid grid;
    grid.SetCellSize(1.0f);
    grid.Build(items);
    for (int q = 0; q < 200; ++q) {
        Vector3 c(next() * 44 - 22, next() * 4 - 2, next() * 44 - 22);
        float s = q % 20 == 0 ? 30.0f : next() * 2.0f;
        Aabb box{c - Vector3(s, s, s), c + Vector3(s, s, s)};
        std::vector<int> found, expected;
        grid.Query(box, [&found](const SpatialGrid::Item& item) { found.push_back(item.id); });
        for (const auto& item : items)
            if (item.box.Overlaps(box)) expected.push_back(item.id);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "query " << q;
    }
}

}  // namespace
}  // namespace Engine::PhysicsDetail
