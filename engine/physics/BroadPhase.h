#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/NarrowPhase.h"

namespace Engine::PhysicsDetail {

// What the static grid holds: an item carries what the narrow phase needs, so that a visit in
// space order reads memory in space order too.
struct GridItem {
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
    bool alignedBox = false;  // an AlignedBox
};

// A uniform grid of AABBs (any item type with a `box`), rebuilt in one pass: a counting sort of
// the items into cells, reusing its buffers. Over a compact region the cells are a dense array
// in x-y-z order, so neighbours in space are neighbours in memory; over a sparse one they are
// hashed. Query() visits every item overlapping a box exactly once. Items spanning too many
// cells sit in a side list that every query visits; so do all items of a grid of very few.
template <class T>
class CellGrid {
public:
    using Item = T;

    void SetCellSize(float size);
    float cellSize() const { return _cellSize; }

    void Build(const std::vector<T>& items);
    // Takes the items' storage (the caller gets a spare buffer back to refill).
    void Build(std::vector<T>&& items);
    // Sorts the items it holds again, after the caller moved them (see mutableItems). An order
    // close to the last one costs little more than a copy.
    void Rebuild() { BuildSorted(); }
    void Clear();

    // fn(const T&) for every item whose box overlaps `box`, each once, in a fixed order for the
    // same input.
    template <class Fn>
    void Query(const Aabb& box, Fn&& fn) const;

    // Items sorted by their first cell: a spatially coherent order.
    const std::vector<T>& items() const { return _items; }
    // For editing items in place between builds; queries need a Rebuild first.
    std::vector<T>& mutableItems() { return _items; }
    // Where the item at `index` of the last build's input (for Rebuild: of the items before it)
    // sits in items(). Values that do not decide the cells (all but the box) may be changed
    // there without a rebuild.
    std::size_t PlaceOf(std::size_t index) const { return _placed[index]; }

    std::size_t size() const { return _items.size(); }
    bool dense() const { return _dense; }

private:
    // The cell of each entry, kept only when cells are hashed (to skip other cells' entries
    // in a shared bucket).
    struct EntryCell {
        int cx, cy, cz;
    };
    // What a query tests for every item it meets, apart from the items themselves: the tests
    // then read a small array in space order and touch an Item only when boxes overlap.
    struct Probe {
        Aabb box;
        int x0, y0, z0;
    };
    struct Range {
        int x0, y0, z0, x1, y1, z1;
        bool oversized;
    };

    void BuildSorted();

    int Cell(float v, int axis) const {
        float c = std::floor((v - _origin[axis]) * _inverseCell);
        if (!(c > -kMaxCell)) return static_cast<int>(-kMaxCell);  // also NaN
        if (c > kMaxCell) return static_cast<int>(kMaxCell);
        return static_cast<int>(c);
    }
    std::uint32_t Bucket(int x, int y, int z) const {
        if (_dense) return static_cast<std::uint32_t>((z * _ny + y) * _nx + x);
        std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                          static_cast<std::uint32_t>(y) * 19349663u ^
                          static_cast<std::uint32_t>(z) * 83492791u;
        return h & _mask;
    }

    // An item over more cells than this is tested against every query instead.
    static constexpr long long kMaxCellsPerItem = 64;
    static constexpr float kMaxCell = 1.0e9f;
    // So few items are cheaper to test one by one than to sort into cells.
    static constexpr std::size_t kLinearItems = 16;

    float _cellSize = 1.0f;
    float _inverseCell = 1.0f;
    Vector3 _origin;
    bool _dense = false;
    int _nx = 0, _ny = 0, _nz = 0;
    std::uint32_t _mask = 0;
    std::vector<T> _items;
    std::vector<Probe> _probes;  // beside _items
    std::vector<Range> _ranges;  // beside the items while they are sorted
    std::vector<Range> _sortedRanges;
    std::vector<int> _entries;                // item indices, by bucket
    std::vector<EntryCell> _entryCells;       // beside _entries, when hashed
    std::vector<std::uint32_t> _bucketStart;  // bucket count + 1 values
    std::vector<std::uint32_t> _cursor;
    std::vector<int> _oversized;
    std::vector<T> _sorted;
    std::vector<std::uint32_t> _primary;
    std::vector<std::uint32_t> _placed;  // by input index: the place in _items
};

using SpatialGrid = CellGrid<GridItem>;

template <class T>
template <class Fn>
void CellGrid<T>::Query(const Aabb& box, Fn&& fn) const {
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
        for (std::size_t i = _oversized.size(); i < _items.size(); ++i)
            if (_probes[i].box.Overlaps(box)) fn(_items[i]);
        return;
    }
    for (int z = qz0; z <= qz1; ++z)
        for (int y = qy0; y <= qy1; ++y)
            for (int x = qx0; x <= qx1; ++x) {
                std::uint32_t b = Bucket(x, y, z);
                for (std::uint32_t e = _bucketStart[b]; e < _bucketStart[b + 1]; ++e) {
                    if (!_dense) {
                        const EntryCell& cell = _entryCells[e];
                        if (cell.cx != x || cell.cy != y || cell.cz != z) continue;
                    }
                    const int item = _entries[e];
                    const Probe& probe = _probes[item];
                    // Report an item only in the first cell that it and the query share.
                    if (x != std::max(probe.x0, qx0) || y != std::max(probe.y0, qy0) ||
                        z != std::max(probe.z0, qz0))
                        continue;
                    if (probe.box.Overlaps(box)) fn(_items[item]);
                }
            }
}

template <class T>
void CellGrid<T>::SetCellSize(float size) {
    _cellSize = size > 1e-4f ? size : 1e-4f;
    _inverseCell = 1.0f / _cellSize;
}

template <class T>
void CellGrid<T>::Clear() {
    _items.clear();
    _probes.clear();
    _entries.clear();
    _entryCells.clear();
    _oversized.clear();
}

template <class T>
void CellGrid<T>::Build(const std::vector<T>& items) {
    _items.assign(items.begin(), items.end());
    BuildSorted();
}

template <class T>
void CellGrid<T>::Build(std::vector<T>&& items) {
    _items.swap(items);
    BuildSorted();
    items.swap(_sorted);
    items.clear();
}

template <class T>
void CellGrid<T>::BuildSorted() {
    _oversized.clear();
    _entries.clear();
    _probes.clear();
    _placed.resize(_items.size());
    if (_items.empty()) return;
    if (_items.size() <= kLinearItems) {
        // All in the side list; its boxes are the probes of the plain scan.
        for (std::size_t i = 0; i < _items.size(); ++i) {
            _oversized.push_back(static_cast<int>(i));
            _probes.push_back({_items[i].box, 0, 0, 0});
            _placed[i] = static_cast<std::uint32_t>(i);
        }
        return;
    }

    // The origin at the low corner of the items, so the cell boundaries fall where the items
    // are least likely to straddle them.
    _origin = _items.front().box.min;
    for (const T& item : _items) _origin = Vector3::Min(_origin, item.box.min);

    std::size_t entryCount = 0;
    int nx = 1, ny = 1, nz = 1;
    _ranges.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Aabb& box = _items[i].box;
        Range& r = _ranges[i];
        r.x0 = Cell(box.min.x, 0), r.y0 = Cell(box.min.y, 1), r.z0 = Cell(box.min.z, 2);
        r.x1 = Cell(box.max.x, 0), r.y1 = Cell(box.max.y, 1), r.z1 = Cell(box.max.z, 2);
        long long cells =
            static_cast<long long>(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) * (r.z1 - r.z0 + 1);
        r.oversized = cells > kMaxCellsPerItem;
        if (r.oversized) continue;
        entryCount += static_cast<std::size_t>(cells);
        nx = std::max(nx, r.x1 + 1), ny = std::max(ny, r.y1 + 1), nz = std::max(nz, r.z1 + 1);
    }

    double denseCells = static_cast<double>(nx) * ny * nz;
    _dense = denseCells <= 4.0 * static_cast<double>(entryCount) + 4096.0;
    std::uint32_t buckets;
    if (_dense) {
        _nx = nx, _ny = ny, _nz = nz;
        buckets = static_cast<std::uint32_t>(denseCells);
    } else {
        buckets = 16;
        while (buckets < entryCount * 2) buckets <<= 1;
        _mask = buckets - 1;
    }
    _bucketStart.assign(buckets + 1, 0);
    _entries.resize(entryCount);
    _entryCells.resize(_dense ? 0 : entryCount);

    // Items in the order of their first cell (oversized ones first), so neighbours in space are
    // neighbours in memory.
    _primary.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Range& r = _ranges[i];
        _primary[i] = r.oversized ? 0 : Bucket(r.x0, r.y0, r.z0) + 1;
        ++_bucketStart[_primary[i]];
    }
    std::uint32_t sum = 0;
    for (std::uint32_t b = 0; b <= buckets; ++b) {
        std::uint32_t c = _bucketStart[b];
        _bucketStart[b] = sum;
        sum += c;
    }
    _sorted.resize(_items.size());
    _sortedRanges.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) {
        std::uint32_t to = _bucketStart[_primary[i]]++;
        _placed[i] = to;
        _sorted[to] = _items[i];
        _sortedRanges[to] = _ranges[i];
    }
    _items.swap(_sorted);
    _ranges.swap(_sortedRanges);
    for (std::size_t i = 0; i < _items.size() && _ranges[i].oversized; ++i)
        _oversized.push_back(static_cast<int>(i));
    _probes.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Range& r = _ranges[i];
        _probes[i] = {_items[i].box, r.x0, r.y0, r.z0};
    }
    _bucketStart.assign(buckets + 1, 0);

    // Counting sort: count per bucket, prefix sums, then place in item order.
    for (const Range& r : _ranges) {
        if (r.oversized) continue;
        for (int z = r.z0; z <= r.z1; ++z)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) ++_bucketStart[Bucket(x, y, z) + 1];
    }
    for (std::uint32_t b = 0; b < buckets; ++b) _bucketStart[b + 1] += _bucketStart[b];
    _cursor.assign(_bucketStart.begin(), _bucketStart.end() - 1);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Range& r = _ranges[i];
        if (r.oversized) continue;
        for (int z = r.z0; z <= r.z1; ++z)
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) {
                    std::uint32_t e = _cursor[Bucket(x, y, z)]++;
                    _entries[e] = static_cast<int>(i);
                    if (!_dense) _entryCells[e] = {x, y, z};
                }
    }
}

}  // namespace Engine::PhysicsDetail
