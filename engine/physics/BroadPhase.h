#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/NarrowPhase.h"

namespace Engine::PhysicsDetail {

// A uniform grid of AABBs, rebuilt in one pass (a counting sort of the items into cells, reusing
// its buffers). Over a compact region the cells are a dense array in x-y-z order, so neighbours
// in space are neighbours in memory; over a sparse one they are hashed. Query() visits every
// item overlapping a box exactly once. Items spanning too many cells sit in a side list that
// every query visits; so do all items of a grid of very few.
class SpatialGrid {
public:
    // An item carries what the narrow phase needs, so that a visit in space order reads memory
    // in space order too.
    struct Item {
        Aabb box;
        WorldShape shape;
        const void* owner = nullptr;  // the caller's body (items of one owner never pair)
        std::uint64_t key = 0;        // the caller's sort key
        int id = 0;                   // the caller's index
        int layer = 0;
        std::uint32_t generation = 0;
        bool trigger = false;
        bool hasIgnores = false;
        bool movable = false;
        // Set by Build: the cell range, and whether the item is in the side list.
        int x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        bool oversized = false;
    };

    void SetCellSize(float size);
    float cellSize() const { return _cellSize; }

    void Build(const std::vector<Item>& items);
    // Takes the items' storage (the caller gets a spare buffer back to refill).
    void Build(std::vector<Item>&& items);
    void Clear();

    // fn(const Item&) for every item whose box overlaps `box`, each once, in a fixed order for
    // the same input.
    template <class Fn>
    void Query(const Aabb& box, Fn&& fn) const;

    // Items sorted by their first cell: a spatially coherent order.
    const std::vector<Item>& items() const { return _items; }

    std::size_t size() const { return _items.size(); }
    bool dense() const { return _dense; }

private:
    struct Entry {
        int item;  // index into _items
        int cx, cy, cz;
    };
    // What a query tests for every item it meets, apart from the items themselves: the tests
    // then read a small array in space order and touch an Item only when boxes overlap.
    struct Probe {
        Aabb box;
        int x0, y0, z0;
    };

    void BuildSorted();

    int Cell(float v, int axis) const;
    std::uint32_t Bucket(int x, int y, int z) const {
        if (_dense) return static_cast<std::uint32_t>((z * _ny + y) * _nx + x);
        std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                          static_cast<std::uint32_t>(y) * 19349663u ^
                          static_cast<std::uint32_t>(z) * 83492791u;
        return h & _mask;
    }

    float _cellSize = 1.0f;
    float _inverseCell = 1.0f;
    Vector3 _origin;
    bool _dense = false;
    int _nx = 0, _ny = 0, _nz = 0;
    std::uint32_t _mask = 0;
    std::vector<Item> _items;
    std::vector<Probe> _probes;  // beside _items
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _bucketStart;  // bucket count + 1 values
    std::vector<std::uint32_t> _cursor;
    std::vector<int> _oversized;
    std::vector<Item> _sorted;
    std::vector<std::uint32_t> _primary;
};

template <class Fn>
void SpatialGrid::Query(const Aabb& box, Fn&& fn) const {
    for (int index : _oversized)
        if (_items[index].box.Overlaps(box)) fn(_items[index]);
    if (_entries.empty()) return;
    int qx0 = Cell(box.min.x, 0), qy0 = Cell(box.min.y, 1), qz0 = Cell(box.min.z, 2);
    int qx1 = Cell(box.max.x, 0), qy1 = Cell(box.max.y, 1), qz1 = Cell(box.max.z, 2);
    if (_dense) {
        if (qx1 < 0 || qy1 < 0 || qz1 < 0 || qx0 >= _nx || qy0 >= _ny || qz0 >= _nz) return;
        qx0 = std::max(qx0, 0), qy0 = std::max(qy0, 0), qz0 = std::max(qz0, 0);
        qx1 = std::min(qx1, _nx - 1), qy1 = std::min(qy1, _ny - 1), qz1 = std::min(qz1, _nz - 1);
    }
    long long cells = static_cast<long long>(qx1 - qx0 + 1) * (qy1 - qy0 + 1) * (qz1 - qz0 + 1);
    if (cells > static_cast<long long>(_entries.size())) {
        // A query larger than the grid is cheaper as a plain scan.
        for (const Item& item : _items)
            if (!item.oversized && item.box.Overlaps(box)) fn(item);
        return;
    }
    for (int z = qz0; z <= qz1; ++z)
        for (int y = qy0; y <= qy1; ++y)
            for (int x = qx0; x <= qx1; ++x) {
                std::uint32_t b = Bucket(x, y, z);
                for (std::uint32_t e = _bucketStart[b]; e < _bucketStart[b + 1]; ++e) {
                    const Entry& entry = _entries[e];
                    if (entry.cx != x || entry.cy != y || entry.cz != z) continue;
                    const Probe& probe = _probes[entry.item];
                    // Report an item only in the first cell that it and the query share.
                    if (x != std::max(probe.x0, qx0) || y != std::max(probe.y0, qy0) ||
                        z != std::max(probe.z0, qz0))
                        continue;
                    if (probe.box.Overlaps(box)) fn(_items[entry.item]);
                }
            }
}

}  // namespace Engine::PhysicsDetail
