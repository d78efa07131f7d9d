#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/BroadPhase.h"

namespace Engine::PhysicsDetail {
namespace {

// The grid must report exactly the brute-force set, each item once, whatever the sizes, both
// over a compact board (dense cells) and over a sparse world (hashed cells), and for a handful
// of items (no cells at all). One grid is rebuilt throughout, so nothing may linger between
// builds.
TEST(SpatialGrid, QueriesMatchBruteForceWithoutDuplicates) {
    SpatialGrid grid;
    for (auto [spread, count] : {std::pair{40.0f, 400}, std::pair{40.0f, 12},
                                 std::pair{400000.0f, 400}, std::pair{400000.0f, 5}}) {
        SCOPED_TRACE(testing::Message() << "spread " << spread << ", items " << count);
        std::uint32_t seed = 12345;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        std::vector<SpatialGrid::Item> items;
        for (int i = 0; i < count; ++i) {
            // Sparse worlds still have clusters, so queries meet something.
            float range = i % 2 ? spread : 40.0f;
            Vector3 c(next() * range - range / 2, next() * 4 - 2, next() * range - range / 2);
            // Mostly small, a few spanning many cells (the side list).
            float s = i % 50 == 0 ? 15.0f : 0.1f + next() * 1.5f;
            SpatialGrid::Item item;
            item.box = {c - Vector3(s, s * 0.5f, s), c + Vector3(s, s * 0.5f, s)};
            item.id = i;
            items.push_back(item);
        }
        grid.SetCellSize(1.0f);
        grid.Build(items);
        if (count > 100) {
            EXPECT_EQ(grid.dense(), spread < 100.0f);
        }
        ASSERT_EQ(grid.items().size(), items.size());
        // Every input item can be found again where the build put it.
        for (std::size_t i = 0; i < items.size(); ++i)
            ASSERT_EQ(grid.items()[grid.PlaceOf(i)].id, items[i].id) << "item " << i;
        for (int q = 0; q < 300; ++q) {
            float range = q % 3 ? 44.0f : spread;
            Vector3 c(next() * range - range / 2, next() * 4 - 2, next() * range - range / 2);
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
}

}  // namespace
}  // namespace Engine::PhysicsDetail
