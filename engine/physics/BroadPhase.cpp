/*
 * Sorts boxed items into the cells of a uniform grid for overlap queries. Both Build overloads
 * fill _items and hand over to BuildSorted, which picks dense or hashed buckets, reorders the
 * items by first cell and writes one entry per covered cell. Indices in _entries and _oversized
 * refer to the reordered _items. Set the cell size before building, since stored cells depend on
 * it.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace Engine::PhysicsDetail {

namespace {
// An item over more cells than this is tested against every query instead.
constexpr long long kMaxCellsPerItem = 64;
// Keeps the difference of two clamped cells, at most 2,000,000,000, within an int.
constexpr float kMaxCell = 1.0e9f;
// So few items are cheaper to test one by one than to sort into cells.
constexpr std::size_t kLinearItems = 16;
}  // namespace

void SpatialGrid::SetCellSize(float size) {
    // Zero, negative and NaN sizes also become 1e-4, which keeps the reciprocal finite.
    _cellSize = size > 1e-4f ? size : 1e-4f;
    _inverseCell = 1.0f / _cellSize;
}

int SpatialGrid::Cell(float v, int axis) const {
    // Floor keeps negative offsets apart: -0.5 goes to cell -1, where a plain cast would merge it
    // into cell 0. Clamping comes before the cast because converting an out-of-range float to int
    // is undefined.
    float c = std::floor((v - _origin[axis]) * _inverseCell);
    if (!(c > -kMaxCell)) return static_cast<int>(-kMaxCell);  // also NaN
    if (c > kMaxCell) return static_cast<int>(kMaxCell);
    return static_cast<int>(c);
}

void SpatialGrid::Clear() {
    _items.clear();
    _probes.clear();
    _entries.clear();
    _oversized.clear();
}

void SpatialGrid::Build(const std::vector<Item>& items) {
    _items.assign(items.begin(), items.end());
    BuildSorted();
}

void SpatialGrid::Build(std::vector<Item>&& items) {
    _items.swap(items);
    BuildSorted();
    // Gives the caller a spare buffer, emptied but with its capacity kept.
    items.swap(_sorted);
    items.clear();
}

void SpatialGrid::BuildSorted() {
    _oversized.clear();
    _entries.clear();
    _probes.clear();
    if (_items.empty()) return;
    if (_items.size() <= kLinearItems) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            _items[i].oversized = true;
            _oversized.push_back(static_cast<int>(i));
        }
        return;
    }

    // The origin at the low corner of the items, so the cell boundaries fall where the items
    // are least likely to straddle them.
    _origin = _items.front().box.min;
    for (const Item& item : _items) _origin = Vector3::Min(_origin, item.box.min);

    std::size_t entryCount = 0;
    int nx = 1, ny = 1, nz = 1;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        item.x0 = Cell(item.box.min.x, 0), item.y0 = Cell(item.box.min.y, 1);
        item.z0 = Cell(item.box.min.z, 2);
        item.x1 = Cell(item.box.max.x, 0), item.y1 = Cell(item.box.max.y, 1);
        item.z1 = Cell(item.box.max.z, 2);
        long long cells = static_cast<long long>(item.x1 - item.x0 + 1) * (item.y1 - item.y0 + 1) *
                          (item.z1 - item.z0 + 1);
        // A 4 x 4 x 4 item covers 64 cells and stays; 5 x 5 x 3 covers 75 and is oversized.
        item.oversized = cells > kMaxCellsPerItem;
        if (item.oversized) continue;
        entryCount += static_cast<std::size_t>(cells);
        nx = std::max(nx, item.x1 + 1), ny = std::max(ny, item.y1 + 1),
        nz = std::max(nz, item.z1 + 1);
    }

    double denseCells = static_cast<double>(nx) * ny * nz;
    // Limits memory for spread-out items: 1000 entries allow up to 8096 dense cells.
    _dense = denseCells <= 4.0 * static_cast<double>(entryCount) + 4096.0;
    std::uint32_t buckets;
    if (_dense) {
        _nx = nx, _ny = ny, _nz = nz;
        buckets = static_cast<std::uint32_t>(denseCells);
    } else {
        // A power of two lets the mask replace a modulo: 1000 entries give 2048 buckets.
        buckets = 16;
        while (buckets < entryCount * 2) buckets <<= 1;
        _mask = buckets - 1;
    }
    _bucketStart.assign(buckets + 1, 0);
    _entries.resize(entryCount);

    // Items in the order of their first cell (oversized ones first), so neighbours in space are
    // neighbours in memory.
    _primary.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        // Key 0 is reserved for oversized items, hence the + 1.
        _primary[i] = item.oversized ? 0 : Bucket(item.x0, item.y0, item.z0) + 1;
        ++_bucketStart[_primary[i]];
    }
    std::uint32_t sum = 0;
    for (std::uint32_t b = 0; b <= buckets; ++b) {
        // Turns counts into start positions: 2, 0, 3 becomes 0, 2, 2.
        std::uint32_t c = _bucketStart[b];
        _bucketStart[b] = sum;
        sum += c;
    }
    _sorted.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i)
        _sorted[_bucketStart[_primary[i]]++] = _items[i];
    _items.swap(_sorted);
    _oversized.clear();
    for (std::size_t i = 0; i < _items.size() && _items[i].oversized; ++i)
        _oversized.push_back(static_cast<int>(i));
    _probes.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        _probes[i] = {item.box, item.x0, item.y0, item.z0};
    }
    _bucketStart.assign(buckets + 1, 0);

    // Counting sort: count per bucket, prefix sums, then place in item order.
    for (const Item& item : _items) {
        if (item.oversized) continue;
        for (int z = item.z0; z <= item.z1; ++z)
            for (int y = item.y0; y <= item.y1; ++y)
                for (int x = item.x0; x <= item.x1; ++x) ++_bucketStart[Bucket(x, y, z) + 1];
    }
    // Counts sit one slot up, so bucket b spans _bucketStart[b] to _bucketStart[b + 1].
    for (std::uint32_t b = 0; b < buckets; ++b) _bucketStart[b + 1] += _bucketStart[b];
    // Placement advances this copy, leaving _bucketStart intact.
    _cursor.assign(_bucketStart.begin(), _bucketStart.end() - 1);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        if (item.oversized) continue;
        // Each entry records its cell, because different cells can share a hashed bucket.
        for (int z = item.z0; z <= item.z1; ++z)
            for (int y = item.y0; y <= item.y1; ++y)
                for (int x = item.x0; x <= item.x1; ++x)
                    _entries[_cursor[Bucket(x, y, z)]++] = {static_cast<int>(i), x, y, z};
    }
}

}  // namespace Engine::PhysicsDetail
