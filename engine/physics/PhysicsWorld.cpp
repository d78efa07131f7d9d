#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <typeinfo>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::PhysicsDetail {

// Moves, detection and write-back read a moving sphere's proxy from its first line only.
static_assert(offsetof(Proxy, shape) + offsetof(WorldShape, center) + sizeof(Vector3) <= 64,
              "a proxy's box, body offset, trigger flag and sphere must share its first line");
// PlaceBody moves a box as six floats in a row.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && offsetof(Aabb, max) == sizeof(Vector3) &&
                  sizeof(Aabb) == 2 * sizeof(Vector3),
              "a box must be its six floats in a row");

namespace {
constexpr int kCorrectionIterations = 4;
constexpr int kMaxSubSteps = 64;
// A move longer than this fraction of the body's smallest extent is split into sub-steps.
constexpr float kSubStepFraction = 0.5f;

// Steps walk tens of thousands of independent objects spread over the heap; asking for an
// object's lines a few iterations ahead lets those misses overlap instead of queueing.
constexpr std::size_t kAhead = 8;
// Below this many, the objects stay in the cache from step to step and the requests would only
// cost instructions.
constexpr std::size_t kPrefetchFrom = 256;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

template <class T>
inline void Prefetch(const T* object, std::size_t bytes = sizeof(T)) {
    if (!object) return;
    const char* p = reinterpret_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes && offset < 320; offset += 64)
        __builtin_prefetch(p + offset);
}

bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

Vector3 FreeAxes(const Rigidbody& body) {
    return {HasFlag(body.constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasFlag(body.constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasFlag(body.constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

bool Movable(const Rigidbody* body) {
    return body && !body->isKinematic;
}

float InverseMass(const Rigidbody* body) {
    if (!Movable(body)) return 0.0f;
    return body->mass > 0.0f ? 1.0f / body->mass : 1.0f;
}

float MaxExtent(const Aabb& box) {
    Vector3 d = box.max - box.min;
    return std::max(d.x, std::max(d.y, d.z));
}

// A grid's cell: twice the items' mean largest extent, so most items span one or two cells a side.
float CellSizeFor(double extentSum, std::size_t items) {
    return std::clamp(static_cast<float>(2.0 * extentSum / static_cast<double>(items)), 0.05f,
                      1000.0f);
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// Every value of two grid items, a float's sign of zero included.
bool SameItem(const GridItem& a, const GridItem& b) {
    const WorldShape& s = a.shape;
    const WorldShape& t = b.shape;
    return a.id == b.id && a.key == b.key && a.generation == b.generation && a.owner == b.owner &&
           a.layer == b.layer && a.trigger == b.trigger && a.hasIgnores == b.hasIgnores &&
           a.movable == b.movable && SameBits(a.box.min, b.box.min) &&
           SameBits(a.box.max, b.box.max) && s.kind == t.kind && SameBits(s.radius, t.radius) &&
           SameBits(s.center, t.center) && SameBits(s.halfExtents, t.halfExtents) &&
           SameBits(s.axis[0], t.axis[0]) && SameBits(s.axis[1], t.axis[1]) &&
           SameBits(s.axis[2], t.axis[2]) && SameBits(s.p0, t.p0) && SameBits(s.p1, t.p1);
}

bool SameItems(const std::vector<GridItem>& a, const std::vector<GridItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameItem(a[i], b[i])) return false;
    return true;
}

// The same collider with the same key and box: what a grid's cell holds of it.
bool SamePlace(const GridItem& a, const GridItem& b) {
    return a.id == b.id && a.key == b.key && SameBits(a.box.min, b.box.min) &&
           SameBits(a.box.max, b.box.max);
}

// The same colliders in the same order with the same boxes: what a grid's cells are made of.
bool SameLayout(const std::vector<GridItem>& a, const std::vector<GridItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SamePlace(a[i], b[i])) return false;
    return true;
}

float SmallestExtent(const WorldShape& s) {
    if (s.kind == ShapeKind::Box)
        return std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
    return s.radius;
}
}  // namespace

inline void World::ForgetExtent(Rigidbody* body) {
    if (body) body->_extentKnown = false;
}

World& World::Get() {
    // Never destroyed: colliders may leave it during static destruction.
    static World* world = new World();
    return *world;
}

World::World() {
    layerCollides.fill(0xffffffffu);
    _staticGrid.SetCellSize(2.0f);
    _movers.SetCellSize(1.0f);
    Transform::SetChangeHook(&World::TransformChanged);
}

// --- Registration ----------------------------------------------------------------------------

bool World::IsRegistered(const Collider& c) const {
    return c._proxy >= 0 && c._epoch == _epoch;
}

bool World::IsRegistered(const Rigidbody& b) const {
    return b._index >= 0 && b._epoch == _epoch;
}

Rigidbody* World::BodyOf(const Collider& c) const {
    if (IsRegistered(c)) return _proxies[c._proxy].body;
    return FindBody(c);
}

Rigidbody* World::FindBody(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            Component* c = component.get();
            // Rigidbody is final: comparing the exact type is the cast, and far cheaper.
            if (typeid(*c) != typeid(Rigidbody) || !c->IsAlive()) continue;
            auto* body = static_cast<Rigidbody*>(c);
            if (IsRegistered(*body)) return body;
        }
    }
    return nullptr;
}

void World::Register(Collider& c) {
    if (IsRegistered(c)) return;
    int index;
    if (!_freeProxies.empty()) {
        index = _freeProxies.back();
        _freeProxies.pop_back();
    } else {
        index = static_cast<int>(_proxies.size());
        _proxies.emplace_back();
        _links.emplace_back();
        _queued.push_back(0);
    }
    _links[index] = PairLinks{};
    Proxy& p = _proxies[index];
    std::uint32_t generation = p.generation + 1;
    p = Proxy{};
    p.generation = generation;
    p.alive = true;
    p.collider = &c;
    p.object = &c.gameObject();
    p.transform = &c.transform();
    p.id = c.GetInstanceID();
    if (typeid(c) == typeid(BoxCollider)) p.kind = Proxy::Kind::Box;
    if (typeid(c) == typeid(SphereCollider)) p.kind = Proxy::Kind::Sphere;
    c._proxy = index;
    c._epoch = _epoch;
    // Its neighbour list's ignore flags are another collider's.
    if (index < static_cast<int>(_neighbours.size())) _neighbours[index].ignoreClock = 0;
    WatchTransform(index);
    Relink(index);
    p.stamp = p.transform->changeStamp() - 1;  // force the first shape computation
    RefreshProxy(index);
    _staticDirty = true;
    _dynamicDirty = _moversDirty = true;
}

void World::Unregister(Collider& c) {
    if (!IsRegistered(c)) return;
    EndContactsOf(c._proxy);
    Drop(c, true);
    if (_dispatchDepth == 0) FlushPendingExits();
}

void World::Forget(Collider& c) {
    // A destructor: the object's transform may be gone already.
    Drop(c, false);
}

void World::ColliderChanged(Collider& c) {
    if (IsRegistered(c)) Queue(c._proxy);
}

void World::Queue(int index) {
    if (_writingBack && _proxies[index].body == _writingBack) return;
    if (_queued[index]) return;
    _queued[index] = 1;
    _changed.push_back(index);
}

void World::TransformChanged(Transform& t, int tag) {
    World& world = Get();
    if (tag >= static_cast<int>(world._watches.size()) || world._watches[tag].transform != &t)
        return;  // a tag from before a reset, or of a collider destroyed with its transform
    for (int index : world._watches[tag].proxies) world.Queue(index);
}

void World::WatchTransform(int index) {
    Transform& t = *_proxies[index].transform;
    int tag = t.watchTag();
    if (tag < 0 || tag >= static_cast<int>(_watches.size()) || _watches[tag].transform != &t) {
        if (!_freeWatches.empty()) {
            tag = _freeWatches.back();
            _freeWatches.pop_back();
        } else {
            tag = static_cast<int>(_watches.size());
            _watches.emplace_back();
        }
        _watches[tag].transform = &t;
        _watches[tag].proxies.clear();
        t.SetWatchTag(tag);
    }
    _watches[tag].proxies.push_back(index);
    _proxies[index].watch = tag;
    ++_watchVersion;
}

void World::UnwatchTransform(int index, bool transformAlive) {
    const Proxy& p = _proxies[index];
    if (p.watch < 0) return;
    WatchEntry& entry = _watches[p.watch];
    std::erase(entry.proxies, index);
    ++_watchVersion;
    if (!entry.proxies.empty()) return;
    if (transformAlive) entry.transform->SetWatchTag(-1);
    entry.transform = nullptr;
    _freeWatches.push_back(p.watch);
}

void World::Drop(Collider& c, bool transformAlive) {
    if (!IsRegistered(c)) return;
    int index = c._proxy;
    UnwatchTransform(index, transformAlive);
    Proxy& p = _proxies[index];
    // Records still naming this proxy end without callbacks.
    EnsureLinks();
    const PairLinks& links = _links[index];
    for (int i = links.firstPair; i >= 0 && i < links.firstPair + links.pairCountA; ++i)
        if (_pairs[i].a == index && _pairs[i].genA == p.generation) _pairs[i].dead = true;
    for (int i = links.headB; i >= 0; i = _pairs[i].nextB)
        if (_pairs[i].b == index && _pairs[i].genB == p.generation) _pairs[i].dead = true;
    if (p.body) {
        auto& list = p.body->_proxies;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
        ForgetExtent(p.body);
    }
    std::uint32_t generation = p.generation + 1;
    p = Proxy{};
    p.generation = generation;
    _links[index] = PairLinks{};
    _freeProxies.push_back(index);
    c._proxy = -1;
    _staticDirty = true;
    _dynamicDirty = _moversDirty = true;
}

void World::Register(Rigidbody& b) {
    if (IsRegistered(b)) return;
    b._index = static_cast<int>(_bodies.size());
    b._epoch = _epoch;
    b._proxies.clear();
    b._extentKnown = false;
    ++_bodyVersion;
    _bodies.push_back(&b);
    if (b._hasRotationTarget) _rotating.push_back(&b);
    _bodiesSorted = false;
    RelinkSubtree(b.transform());
}

void World::QueueRotation(Rigidbody& b) {
    if (IsRegistered(b)) _rotating.push_back(&b);
}

void World::Unqueue(Rigidbody& b) {
    if (b._hasRotationTarget)
        _rotating.erase(std::remove(_rotating.begin(), _rotating.end(), &b), _rotating.end());
}

void World::ApplyRotations() {
    if (_rotating.empty()) return;
    // In id order, as a parent's rotation moves its children.
    std::sort(_rotating.begin(), _rotating.end(), [](const Rigidbody* x, const Rigidbody* y) {
        return x->GetInstanceID() < y->GetInstanceID();
    });
    for (Rigidbody* body : _rotating) {
        body->_hasRotationTarget = false;
        body->transform().SetRotation(body->_rotationTarget);
    }
    _rotating.clear();
}

// Takes the body out of the world and returns the proxies that were its colliders, now without
// a body.
std::vector<int> World::DetachBody(Rigidbody& b) {
    Unqueue(b);
    int index = b._index;
    _bodies[index] = _bodies.back();
    _bodies[index]->_index = index;
    _bodies.pop_back();
    b._index = -1;
    _bodiesSorted = false;
    ++_bodyVersion;
    ++_watchVersion;
    std::vector<int> proxies = std::move(b._proxies);
    b._proxies.clear();
    b._extentKnown = false;
    for (int p : proxies) {
        _proxies[p].body = nullptr;
        _proxies[p].bodyObject = nullptr;
    }
    _staticDirty = _dynamicDirty = _moversDirty = true;
    return proxies;
}

void World::Unregister(Rigidbody& b) {
    if (!IsRegistered(b)) return;
    // Its colliders fall to the next body up, or become static.
    for (int p : DetachBody(b)) Relink(p);
}

void World::ForgetBody(Rigidbody& b) {
    if (IsRegistered(b)) DetachBody(b);
}

void World::Relink(int index) {
    Proxy& p = _proxies[index];
    p.linkedHierarchy = Transform::hierarchyVersion();
    p.linkedBodies = _bodyVersion;
    Rigidbody* body = FindBody(*p.collider);
    if (body == p.body) return;
    ++_watchVersion;
    if (p.body) {
        auto& list = p.body->_proxies;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
        ForgetExtent(p.body);
    }
    if (body) body->_proxies.push_back(index);
    ForgetExtent(body);
    p.body = body;
    p.bodyObject = body && &body->gameObject() != p.object ? &body->gameObject() : nullptr;
    ReadListens(p);
    _staticDirty = true;
    _dynamicDirty = _moversDirty = true;
}

void World::RelinkSubtree(Transform& root) {
    for (Collider* c : root.gameObject().GetComponentsInChildren<Collider>(true))
        if (IsRegistered(*c)) Relink(c->_proxy);
}

void World::Reset() {
    ++_epoch;
    ++_bodyVersion;
    ++_watchVersion;
    _proxies.clear();
    _receivers.clear();
    _links.clear();
    _linked.clear();
    _linksBuilt = false;
    _changed.clear();
    _queued.clear();
    _listensRead = false;
    _watches.clear();
    _freeWatches.clear();
    _freeProxies.clear();
    _bodies.clear();
    _bodyTransforms.clear();
    _rotating.clear();
    _dynamicOrder.clear();
    _pairs.clear();
    _newPairs.clear();
    _eventCount = _quietCount = 0;
    _exitEvents.clear();
    _pendingExits.clear();
    _staticGrid.Clear();
    _gridItems.clear();
    _builtItems.clear();
    _gridExtras.clear();
    _gridStale = false;
    _staticBuilt = false;
    _staticTouched.clear();
    ++_staticVersion;
    _columns.laidOut = false;
    _movers.Clear();
    _moverList.clear();
    _moversInGrid = false;
    _staticDirty = _dynamicDirty = _moversDirty = true;
    _bodiesSorted = true;
}

// --- Shapes ----------------------------------------------------------------------------------

void World::RefreshProxy(int index) {
    Proxy& p = _proxies[index];
    Collider& c = *p.collider;
    bool trigger = c._isTrigger, hasIgnores = !c._ignored.empty();
    int layer = p.object->layer() & 31;
    ReadListens(p);
    if (trigger != p.trigger || hasIgnores != p.hasIgnores || layer != p.layer) {
        p.trigger = trigger;
        p.hasIgnores = hasIgnores;
        p.layer = layer;
        ForgetExtent(p.body);
        // The grids keep copies of these.
        if (!p.body)
            _staticTouched.push_back(index);
        else
            _moversDirty = true;
    }
    std::uint64_t stamp = p.transform->changeStamp();
    Vector3 a, b;
    c.ShapeParameters(a, b);
    if (stamp == p.stamp && Same(a, p.paramA) && Same(b, p.paramB)) return;
    // A moved collider may have been re-parented under (or away from) a body.
    if (stamp != p.stamp && (!p.body || &p.body->gameObject() != &c.gameObject()) &&
        (p.linkedHierarchy != Transform::hierarchyVersion() || p.linkedBodies != _bodyVersion))
        Relink(index);
    Proxy& q = _proxies[index];
    q.stamp = stamp;
    q.paramA = a;
    q.paramB = b;
    q.shape = c.ComputeWorldShape();
    q.aabb = ComputeAabb(q.shape);
    ForgetExtent(q.body);
    if (!q.body) _staticTouched.push_back(index);
}

unsigned World::ListensOf(const Proxy& p) {
    return p.object->componentCallbacks() |
           (p.bodyObject ? p.bodyObject->componentCallbacks() : 0u);
}

// The common case of every step, for every collider: nothing changed. Reads only the values a
// shape depends on (the final collider classes directly, without a virtual call).
inline bool World::Unchanged(const Proxy& p) const {
    const Collider& c = *p.collider;
    if (p.transform->changeStamp() != p.stamp || c._isTrigger != p.trigger ||
        c._ignored.empty() == p.hasIgnores || (p.object->layer() & 31) != p.layer ||
        ListensOf(p) != p.listens)
        return false;
    switch (p.kind) {
        case Proxy::Kind::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            return Same(box._size, p.paramA) && Same(box._center, p.paramB);
        }
        case Proxy::Kind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            return sphere._radius == p.paramA.x && Same(sphere._center, p.paramB);
        }
        case Proxy::Kind::Other:
            break;
    }
    return false;
}

void World::RefreshChanged() {
    const std::uint64_t attached = GameObject::attachCount();
    if (!_listensRead || attached != _listensReadAt) {
        // A component was added somewhere: any proxy's listens may have grown. Every other
        // value a proxy copies has its own signal.
        for (Proxy& p : _proxies)
            if (p.alive) ReadListens(p);
        _listensRead = true;
        _listensReadAt = attached;
    }
    if (_changed.empty()) return;
    // In index order, as a pass over every proxy would take them: relinking orders the lists
    // of a body's colliders.
    std::swap(_changed, _changing);
    std::sort(_changing.begin(), _changing.end());
    for (int index : _changing) {
        _queued[index] = 0;
        const Proxy& p = _proxies[index];
        if (p.alive && !Unchanged(p)) RefreshProxy(index);
    }
    _changing.clear();
}

void World::SortBodies() {
    if (_bodiesSorted) return;
    std::sort(_bodies.begin(), _bodies.end(), [](const Rigidbody* x, const Rigidbody* y) {
        return x->GetInstanceID() < y->GetInstanceID();
    });
    _bodyTransforms.resize(_bodies.size());
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        _bodies[i]->_index = static_cast<int>(i);
        _bodyTransforms[i] = &_bodies[i]->transform();
    }
    _bodiesSorted = true;
    _moversDirty = true;  // they name bodies by index
}

void World::RebuildDynamicOrder() {
    if (!_dynamicDirty) return;
    _dynamicOrder.clear();
    for (std::size_t i = 0; i < _proxies.size(); ++i)
        if (_proxies[i].alive && _proxies[i].body) _dynamicOrder.push_back(static_cast<int>(i));
    std::sort(_dynamicOrder.begin(), _dynamicOrder.end(),
              [this](int x, int y) { return _proxies[x].id < _proxies[y].id; });
    _dynamicDirty = false;
    _moversDirty = true;
}

bool World::PatchTouchedStatics() {
    if (!_staticBuilt) return false;
    // Valid only while every touched collider keeps its place in the grid's input and its box;
    // checked for all before any is patched.
    for (int index : _staticTouched) {
        if (index >= static_cast<int>(_gridPlace.size())) return false;
        const Proxy& p = _proxies[index];
        const int place = _gridPlace[index];
        const bool inGrid = p.alive && !p.body && Pairs(p.layer);
        if (inGrid != (place >= 0)) return false;
        if (!inGrid) continue;
        const Aabb& box = _gridItems[static_cast<std::size_t>(place)].box;
        if (!SameBits(box.min, p.aabb.min) || !SameBits(box.max, p.aabb.max)) return false;
    }
    std::vector<SpatialGrid::Item>& placed = _staticGrid.mutableItems();
    for (int index : _staticTouched) {
        const int place = _gridPlace[index];
        if (place < 0) continue;
        SpatialGrid::Item item = ItemOf(_proxies[index], index);
        const auto k = static_cast<std::size_t>(place);
        if (SameItem(item, _gridItems[k])) continue;
        _gridItems[k] = item;
        // (A stale grid's places are of the items it was built from.)
        if (!_gridStale) placed[_staticGrid.PlaceOf(k)] = item;
    }
    _staticTouched.clear();
    return true;
}

void World::RebuildStaticGrid() {
    if (!_staticDirty) {
        // Only static colliders' own values changed (no collider came, left or changed body):
        // those few are looked at instead of gathering every static collider again.
        if (_staticTouched.empty() || PatchTouchedStatics()) return;
    }
    _staticDirty = false;
    _staticTouched.clear();
    _gridScratch.clear();
    _gridPlace.assign(_proxies.size(), -1);
    double extent = 0.0;
    for (std::size_t i = 0; i < _proxies.size(); ++i) {
        const Proxy& p = _proxies[i];
        if (!p.alive || p.body || !Pairs(p.layer)) continue;
        _gridPlace[i] = static_cast<int>(_gridScratch.size());
        _gridScratch.push_back(ItemOf(p, static_cast<int>(i)));
        _gridScratch.back().box = p.aabb;
        extent += MaxExtent(p.aabb);
    }
    // Most signals are of colliders that move or of a body coming and going with its colliders:
    // when the static colliders are what the grid holds already, the grid (and every moving
    // collider's neighbour list taken from it) stays as it is.
    if (_staticBuilt && SameItems(_gridScratch, _gridItems)) return;
    if (_staticBuilt && SameLayout(_gridScratch, _gridItems)) {
        // Only values the cells do not depend on changed (mostly an ignore list given or
        // cleared): a build would place every item where it is, so the items are patched there
        // and the neighbour lists, which name items by place, stay valid.
        std::vector<SpatialGrid::Item>& placed = _staticGrid.mutableItems();
        if (!_gridStale)
            for (std::size_t i = 0; i < _gridScratch.size(); ++i)
                if (!SameItem(_gridScratch[i], _gridItems[i]))
                    placed[_staticGrid.PlaceOf(i)] = _gridScratch[i];
        std::swap(_gridItems, _gridScratch);
        return;
    }
    ColumnsFollow(_gridItems, _gridScratch);
    std::swap(_gridItems, _gridScratch);
    _gridExtent = extent;
    ++_staticVersion;
    if (!_staticBuilt) {
        BuildStaticGrid();
        return;
    }
    // The newcomers: items the grid does not hold as they are now (both lists by proxy).
    _gridStale = true;
    _gridExtras.clear();
    std::size_t built = 0;
    for (std::size_t i = 0; i < _gridItems.size(); ++i) {
        const SpatialGrid::Item& now = _gridItems[i];
        while (built < _builtItems.size() && _builtItems[built].id < now.id) ++built;
        if (built == _builtItems.size() || !SamePlace(_builtItems[built], now))
            _gridExtras.push_back(static_cast<int>(i));
    }
    if (_gridExtras.size() > kMaxGridExtras) BuildStaticGrid();
}

void World::BuildStaticGrid() {
    if (!_gridItems.empty()) _staticGrid.SetCellSize(CellSizeFor(_gridExtent, _gridItems.size()));
    _staticGrid.Build(_gridItems);
    _builtItems = _gridItems;
    _gridExtras.clear();
    _gridStale = false;
    _staticBuilt = true;
}

template <class Fn>
void World::QueryStatics(const Aabb& box, Fn&& fn) const {
    if (!_gridStale) {
        _staticGrid.Query(box, [&](const SpatialGrid::Item& item) {
            fn(_gridPlace[static_cast<std::size_t>(item.id)]);
        });
        return;
    }
    _staticGrid.Query(box, [&](const SpatialGrid::Item& item) {
        const auto id = static_cast<std::size_t>(item.id);
        const int place = id < _gridPlace.size() ? _gridPlace[id] : -1;
        if (place < 0) return;
        if (SamePlace(_gridItems[static_cast<std::size_t>(place)], item)) fn(place);
    });
    for (int place : _gridExtras)
        if (_gridItems[static_cast<std::size_t>(place)].box.Overlaps(box)) fn(place);
}

// --- Pair filter -----------------------------------------------------------------------------

void World::UpdateActiveLayers() {
    // A layer that collides with no layer, and that no layer collides with, can never pair: its
    // colliders stay out of the grids (queries still see them).
    std::uint32_t active = 0, reached = 0;
    for (int layer = 0; layer < 32; ++layer) {
        if (layerCollides[layer]) active |= 1u << layer;
        reached |= layerCollides[layer];
    }
    active |= reached;
    if (active != _activeLayers) _staticDirty = _moversDirty = true;
    _activeLayers = active;
}

bool World::PairAllowed(const Proxy& a, const Proxy& b) const {
    if (a.body && a.body == b.body) return false;
    if (!LayersPair(a.layer, b.layer)) return false;
    if (a.hasIgnores && b.hasIgnores) {
        const auto& ia = a.collider->_ignored;
        const auto& ib = b.collider->_ignored;
        bool aSmaller = ia.size() <= ib.size();
        const auto& list = aSmaller ? ia : ib;
        std::uint64_t other = aSmaller ? b.id : a.id;
        if (std::binary_search(list.begin(), list.end(), other)) return false;
    }
    return true;
}

// --- Step ------------------------------------------------------------------------------------

void World::Step(float dt) {
    if (_dispatchDepth > 0) {
        Debug::LogError("Physics.Simulate was called from a physics callback; ignored");
        return;
    }
    FlushPendingExits();
    SortBodies();
    UpdateActiveLayers();
    ApplyRotations();
    RefreshChanged();
    _listenCount = GameObject::attachCount();
    RebuildDynamicOrder();
    RebuildStaticGrid();
    MoveBodies(dt);
    Detect();
    Correct();
    WriteBack();
    BuildEvents();
    Dispatch();
}

void World::TranslateBody(Rigidbody& body, const Vector3& delta) {
    if (IsZero(delta)) return;
    PlaceBody(body, body._stepPosition + delta);
}

namespace {
void PlaceProxy(Proxy& p, const Vector3& stepPosition) {
    Vector3 before = p.shape.center;
    p.shape.MoveCenterTo(stepPosition + p.bodyOffset);
    p.aabb.Translate(p.shape.center - before);
}

#if defined(__SSE2__)
// (x, y, z, +0) and back, touching only the three floats.
inline __m128 Load3(const Vector3& v) {
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}

inline void Store3(Vector3& v, __m128 a) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), a);
    _mm_store_ss(&v.z, _mm_movehl_ps(a, a));
}

// PlaceProxy's move of a sphere or box from `before` to `center`, three lanes at once (each lane
// rounds as the scalar sum does).
__attribute__((always_inline)) inline void MoveCenter(Proxy& p, __m128 before, __m128 center) {
    const __m128 delta = _mm_sub_ps(center, before);
    Store3(p.shape.center, center);
    // The box is min x y z, max x y z in a row: the first four take delta x y z x, the last two
    // delta y z.
    float* box = &p.aabb.min.x;
    _mm_storeu_ps(
        box, _mm_add_ps(_mm_loadu_ps(box), _mm_shuffle_ps(delta, delta, _MM_SHUFFLE(0, 2, 1, 0))));
    const __m128 rest = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(box + 4));
    _mm_storel_pi(reinterpret_cast<__m64*>(box + 4),
                  _mm_add_ps(rest, _mm_shuffle_ps(delta, delta, _MM_SHUFFLE(3, 3, 2, 1))));
}
#endif
}  // namespace

void World::PlaceBody(Rigidbody& body, const Vector3& stepPosition) {
    PlaceBodyInline(body, stepPosition);
}

// PlaceBody, for the step's own move of every body.
__attribute__((always_inline)) inline void World::PlaceBodyInline(Rigidbody& body,
                                                                  const Vector3& stepPosition) {
    body._stepPosition = stepPosition;
    body._moved = true;
    // Shapes follow the body position itself, so the written transform and the shapes agree
    // exactly and rounding does not creep from step to step.
#if defined(__SSE2__)
    const __m128 step = Load3(stepPosition);
    for (int index : body._proxies) {
        Proxy& p = _proxies[index];
        if (p.shape.kind == ShapeKind::Capsule) {
            PlaceProxy(p, body._stepPosition);
            continue;
        }
        MoveCenter(p, Load3(p.shape.center), _mm_add_ps(step, Load3(p.bodyOffset)));
    }
#else
    for (int index : body._proxies) PlaceProxy(_proxies[index], body._stepPosition);
#endif
}

// MoveBodies' offsets of the shapes from `start`, then PlaceBody to `stepPosition` (not `start`).
inline void World::PlaceBodyFrom(Rigidbody& body, const Vector3& start,
                                 const Vector3& stepPosition) {
    body._stepPosition = stepPosition;
    body._moved = true;
#if defined(__SSE2__)
    const __m128 from = Load3(start);
    const __m128 step = Load3(stepPosition);
    for (int index : body._proxies) {
        Proxy& p = _proxies[index];
        const __m128 before = Load3(p.shape.center);
        const __m128 offset = _mm_sub_ps(before, from);
        Store3(p.bodyOffset, offset);
        if (p.shape.kind == ShapeKind::Capsule) {
            PlaceProxy(p, body._stepPosition);
            continue;
        }
        MoveCenter(p, before, _mm_add_ps(step, offset));
    }
#else
    for (int index : body._proxies) {
        Proxy& p = _proxies[index];
        p.bodyOffset = p.shape.center - start;
        PlaceProxy(p, body._stepPosition);
    }
#endif
}

float World::SolidExtentOf(Rigidbody& body) {
    if (body._extentKnown) return body._solidExtent;
    float minExtent = 0.0f;
    for (int index : body._proxies) {
        const Proxy& p = _proxies[index];
        if (p.trigger) continue;
        float e = SmallestExtent(p.shape);
        if (e > 0.0f && (minExtent == 0.0f || e < minExtent)) minExtent = e;
    }
    body._solidExtent = minExtent;
    body._extentKnown = true;
    return minExtent;
}

void World::MoveBodies(float dt) {
    const bool prefetch = _bodies.size() > kPrefetchFrom;
    for (std::size_t k = 0; k < _bodies.size(); ++k) {
        if (prefetch && k + kAhead < _bodies.size()) {
            Prefetch(_bodies[k + kAhead]);
            Prefetch(_bodyTransforms[k + kAhead]);
        }
        if (prefetch && k + kAhead / 2 < _bodies.size())
            Prefetch(_bodies[k + kAhead / 2]->_proxies.data());
        Rigidbody* body = _bodies[k];
        const Vector3 start = _bodyTransforms[k]->position();
        body->_stepStart = body->_stepPosition = start;
        body->_moved = false;
        if (body->isKinematic != body->_kinematicSeen) {
            body->_kinematicSeen = body->isKinematic;
            _moversDirty = true;
        }
        Vector3 delta = Vector3::zero;
        if (body->_hasMoveTarget) {
            body->_hasMoveTarget = false;
            delta = body->_moveTarget - start;
        } else if (!body->isKinematic) {
            if (body->useGravity) body->_velocity += gravity * dt;
            body->_velocity = Vector3::Scale(body->_velocity, FreeAxes(*body));
            delta = body->_velocity * dt;
        }
        // Each shape's offset from the body, which places it for the rest of the step.
        auto takeOffsets = [&] {
            for (int index : body->_proxies) {
                Proxy& p = _proxies[index];
                p.bodyOffset = p.shape.center - start;
            }
        };
        if (IsZero(delta)) {
            takeOffsets();
            continue;
        }
        // The smallest extent of its solid shapes, for the sub-steps below.
        float stepLength = kSubStepFraction * SolidExtentOf(*body);
        float length = delta.magnitude();
        if (!body->isKinematic && stepLength > 0.0f && length > stepLength) {
            takeOffsets();
            int steps = std::min(kMaxSubSteps, static_cast<int>(std::ceil(length / stepLength)));
            Vector3 part = delta / static_cast<float>(steps);
            for (int i = 0; i < steps; ++i) {
                TranslateBody(*body, part);
                ResolveAgainstStatics(*body);
            }
        } else {
            // Each shape's offset from the body, then its place: PlaceBody's sums, one pass.
            PlaceBodyFrom(*body, start, start + delta);
        }
    }
}

void World::ResolveAgainstStatics(Rigidbody& body) {
    // Pushes are applied in the grid's order: the grid must be the one a build gives now.
    if (_gridStale) BuildStaticGrid();
    Vector3 free = FreeAxes(body);
    for (std::size_t k = 0; k < body._proxies.size(); ++k) {
        int index = body._proxies[k];
        if (_proxies[index].trigger) continue;
        _subCandidates.clear();
        _staticGrid.Query(_proxies[index].aabb, [this](const SpatialGrid::Item& item) {
            _subCandidates.push_back(item.id);
        });
        for (int j : _subCandidates) {
            const Proxy& a = _proxies[index];
            const Proxy& s = _proxies[j];
            if (s.trigger || !PairAllowed(a, s)) continue;
            ContactResult r;
            if (!Collide(a.shape, s.shape, 0.0f, r) || r.separation >= 0.0f) continue;
            TranslateBody(body, Vector3::Scale(r.normal * -r.separation, free));
        }
    }
}

SpatialGrid::Item World::ItemOf(const Proxy& p, int id) const {
    SpatialGrid::Item item;
    item.box = p.aabb;
    item.shape = p.shape;
    item.owner = p.body;
    item.key = p.id;
    item.id = id;
    item.layer = p.layer;
    item.generation = p.generation;
    item.trigger = p.trigger;
    item.hasIgnores = p.hasIgnores;
    item.movable = Movable(p.body);
    item.alignedBox = AlignedBox(p.shape);
    return item;
}

Mover World::MoverOf(const Proxy& p, int index, int rank) const {
    Mover m;
    m.box = p.aabb.Expanded(contactOffset);
    if (p.shape.kind == ShapeKind::Sphere) {
        m.center = p.shape.center;
        m.radius = p.shape.radius;
    }
    m.id = p.id;
    m.proxy = index;
    m.rank = rank;
    m.body = p.body->_index;
    m.layer = static_cast<std::uint8_t>(p.layer);
    m.trigger = p.trigger;
    m.hasIgnores = p.hasIgnores;
    m.movable = Movable(p.body);
    return m;
}

void World::RefreshMovers() {
    // In the movers' order, so the proxies are read at random but the movers in sequence; the
    // reads do not depend on each other, and asking for them ahead overlaps their misses.
    std::vector<Mover>& movers = _moversInGrid ? _movers.mutableItems() : _moverList;
    const std::size_t count = movers.size();
    const bool prefetch = count > kPrefetchFrom;
    for (std::size_t i = 0; i < count; ++i) {
        if (prefetch && i + 2 * kAhead < count)
            Prefetch(&_proxies[movers[i + 2 * kAhead].proxy], 64);
        Mover& mover = movers[i];
        const Proxy& p = _proxies[mover.proxy];
        mover.box = p.aabb.Expanded(contactOffset);
        if (p.shape.kind == ShapeKind::Sphere) {
            mover.center = p.shape.center;
            mover.radius = p.shape.radius;
        } else {
            mover.radius = -1.0f;
        }
    }
}

void World::GatherMovers() {
    _moverScratch.clear();
    double extent = 0.0;
    float reach = 0.0f;
    for (std::size_t rank = 0; rank < _dynamicOrder.size(); ++rank) {
        int index = _dynamicOrder[rank];
        const Proxy& p = _proxies[index];
        if (!Pairs(p.layer)) continue;
        _moverScratch.push_back(MoverOf(p, index, static_cast<int>(rank)));
        extent += MaxExtent(p.aabb);
        const Aabb& box = _moverScratch.back().box;
        reach = std::max(reach, std::max(box.max.x - box.min.x, box.max.z - box.min.z));
    }
    // Half the widest box, with room for rounding: a box centred in a column then lies within
    // the column's grown square.
    if (std::isfinite(reach)) _moverReach = 0.5f * reach * 1.01f + 1e-4f;
    _moversInGrid = _moverScratch.size() > kPairwiseMovers;
    if (_moversInGrid) {
        _movers.SetCellSize(CellSizeFor(extent, _moverScratch.size()));
        _movers.Build(std::move(_moverScratch));
        _moverList.clear();
    } else {
        _movers.Clear();
        std::swap(_moverList, _moverScratch);
    }
    _moversDirty = false;
    _moverOffset = contactOffset;
}

namespace {
// fn(k) for every k < count whose entries[k].box overlaps `box` (Aabb::Overlaps), in order.
template <class Entry, class Fn>
inline void ForOverlapping(const Entry* entries, std::size_t count, const Aabb& box, Fn&& fn) {
#if defined(__SSE2__)
    // Four lanes at a time: the entry box's first four and last four values against the box's,
    // a lane that always holds padding the other two.
    const __m128 maxPad = _mm_setr_ps(box.max.x, box.max.y, box.max.z, kInfinity);
    const __m128 minPad = _mm_setr_ps(-kInfinity, box.min.x, box.min.y, box.min.z);
    for (std::size_t k = 0; k < count; ++k) {
        const __m128 low = _mm_loadu_ps(&entries[k].box.min.x);   // min x y z, max x
        const __m128 high = _mm_loadu_ps(&entries[k].box.min.z);  // min z, max x y z
        const __m128 both = _mm_and_ps(_mm_cmple_ps(low, maxPad), _mm_cmpge_ps(high, minPad));
        if (_mm_movemask_ps(both) == 0xf) fn(k);
    }
#else
    for (std::size_t k = 0; k < count; ++k)
        if (entries[k].box.Overlaps(box)) fn(k);
#endif
}

constexpr char kUnread = 2;  // an ignore flag not yet looked up
}  // namespace

void World::LayOutColumns() {
    StaticColumns& c = _columns;
    c.laidOut = true;
    c.columns.clear();
    c.entries.clear();
    c.live = 0;
    c.nx = c.nz = 0;
    c.reach = _moverReach;
    const std::vector<SpatialGrid::Item>& items = _gridItems;
    if (items.empty() || !(c.reach > 0.0f)) return;
    float lowX = kInfinity, highX = -kInfinity, lowZ = kInfinity, highZ = -kInfinity;
    float lowY = kInfinity, highY = -kInfinity;
    for (const SpatialGrid::Item& item : items) {
        for (const Vector3& v : {item.box.min, item.box.max}) {
            lowX = std::min(lowX, v.x), highX = std::max(highX, v.x);
            lowY = std::min(lowY, v.y), highY = std::max(highY, v.y);
            lowZ = std::min(lowZ, v.z), highZ = std::max(highZ, v.z);
        }
    }
    if (!std::isfinite(lowX) || !std::isfinite(highX) || !std::isfinite(lowY) ||
        !std::isfinite(highY) || !std::isfinite(lowZ) || !std::isfinite(highZ))
        return;
    // Columns about as wide as a mover: its square then overlaps few items, and it changes
    // columns every few steps.
    float cell = std::max(2.0f * c.reach, 0.05f);
    const double limit = std::max(4096.0, 64.0 * static_cast<double>(items.size()));
    double nx, nz;
    for (;;) {
        nx = std::ceil((static_cast<double>(highX) - lowX + 2.0 * c.reach) / cell) + 1.0;
        nz = std::ceil((static_cast<double>(highZ) - lowZ + 2.0 * c.reach) / cell) + 1.0;
        if (nx * nz <= limit) break;
        cell *= 2.0f;
    }
    c.cellSize = cell;
    c.inverseCell = 1.0f / cell;
    c.originX = lowX - c.reach;
    c.originZ = lowZ - c.reach;
    c.lowX = lowX, c.highX = highX, c.lowZ = lowZ, c.highZ = highZ;
    c.lowY = lowY, c.highY = highY;
    c.nx = static_cast<int>(nx);
    c.nz = static_cast<int>(nz);
    c.columns.resize(static_cast<std::size_t>(c.nx) * static_cast<std::size_t>(c.nz));
}

void World::StaleColumnsOver(const Aabb& box) {
    StaticColumns& c = _columns;
    if (c.nx == 0) return;
    // One column more on every side than the box reaches: rounding cannot leave one out.
    auto first = [&c](float v, float origin, int n) {
        float t = std::floor((v - c.reach - origin) * c.inverseCell) - 1.0f;
        return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(n)));
    };
    auto last = [&c](float v, float origin, int n) {
        float t = std::floor((v + c.reach - origin) * c.inverseCell) + 1.0f;
        return static_cast<int>(std::clamp(t, -1.0f, static_cast<float>(n - 1)));
    };
    if (!(box.min.x <= box.max.x) || !(box.min.z <= box.max.z)) return;  // overlaps nothing
    const int x0 = first(box.min.x, c.originX, c.nx), x1 = last(box.max.x, c.originX, c.nx);
    const int z0 = first(box.min.z, c.originZ, c.nz), z1 = last(box.max.z, c.originZ, c.nz);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            StaticColumns::Column& column = c.columns[static_cast<std::size_t>(z * c.nx + x)];
            if (column.stamp == 0) continue;
            column.stamp = 0;
            c.live -= column.count;
        }
}

void World::ColumnsFollow(const std::vector<SpatialGrid::Item>& before,
                          const std::vector<SpatialGrid::Item>& after) {
    StaticColumns& c = _columns;
    if (!c.laidOut) return;
    auto came = [this, &c](const SpatialGrid::Item& item) {
        const Aabb& b = item.box;
        // Beyond the items' extent at the layout: lay out again.
        if (!(b.min.x >= c.lowX && b.max.x <= c.highX && b.min.z >= c.lowZ && b.max.z <= c.highZ &&
              b.min.y >= c.lowY && b.max.y <= c.highY))
            c.laidOut = false;
        else
            StaleColumnsOver(b);
    };
    // Both in proxy order.
    std::size_t i = 0, j = 0;
    while (c.laidOut && (i < before.size() || j < after.size())) {
        if (j == after.size() || (i < before.size() && before[i].id < after[j].id)) {
            StaleColumnsOver(before[i++].box);
        } else if (i == before.size() || after[j].id < before[i].id) {
            came(after[j++]);
        } else {
            const SpatialGrid::Item& x = before[i++];
            const SpatialGrid::Item& y = after[j++];
            if (x.key == y.key && SameBits(x.box.min, y.box.min) && SameBits(x.box.max, y.box.max))
                continue;
            StaleColumnsOver(x.box);
            came(y);
        }
    }
}

void World::BuildColumn(int index) {
    StaticColumns& c = _columns;
    StaticColumns::Column& column = c.columns[static_cast<std::size_t>(index)];
    const int ix = index % c.nx, iz = index / c.nx;
    column.stamp = ++c.builds;
    column.box.min = Vector3(c.originX + static_cast<float>(ix) * c.cellSize - c.reach, -kInfinity,
                             c.originZ + static_cast<float>(iz) * c.cellSize - c.reach);
    column.box.max =
        Vector3(c.originX + static_cast<float>(ix + 1) * c.cellSize + c.reach, kInfinity,
                c.originZ + static_cast<float>(iz + 1) * c.cellSize + c.reach);
    Aabb query = column.box;
    query.min.y = c.lowY;
    query.max.y = c.highY;
    column.first = static_cast<std::uint32_t>(c.entries.size());
    QueryStatics(query, [this, &c](int place) {
        const SpatialGrid::Item& item = _gridItems[static_cast<std::size_t>(place)];
        c.entries.push_back({item.box, item.id, item.key});
    });
    column.count = static_cast<std::uint32_t>(c.entries.size()) - column.first;
    c.live += column.count;
    std::sort(
        c.entries.begin() + column.first, c.entries.end(),
        [](const StaticColumns::Entry& x, const StaticColumns::Entry& y) { return x.key < y.key; });
}

void World::PrepareColumns() {
    const StaticColumns& c = _columns;
    // Stale lists leave their space behind; past a bound, all are laid out afresh.
    if (!c.laidOut || c.reach < _moverReach || c.entries.size() > 2 * c.live + 4096)
        LayOutColumns();
}

inline const World::StaticColumns::Column* World::ColumnFor(const Aabb& box, int& index) {
    const StaticColumns& c = _columns;
    const float tx = (0.5f * (box.min.x + box.max.x) - c.originX) * c.inverseCell;
    const float tz = (0.5f * (box.min.z + box.max.z) - c.originZ) * c.inverseCell;
    // (No columns: nx and nz are 0.)
    if (!(tx >= 0.0f && tx < static_cast<float>(c.nx) && tz >= 0.0f &&
          tz < static_cast<float>(c.nz)))
        return nullptr;  // also NaN
    index = static_cast<int>(tz) * c.nx + static_cast<int>(tx);
    const StaticColumns::Column* column = &c.columns[static_cast<std::size_t>(index)];
    if (column->stamp == 0) BuildColumn(index);
    return column->box.Contains(box) ? column : nullptr;
}

template <class Fn>
void World::StaticNeighboursOf(const Mover& mover, Fn&& fn) {
    StaticNeighbours& n = _neighbours[static_cast<std::size_t>(mover.proxy)];
    const std::vector<SpatialGrid::Item>& items = _gridItems;
    const Proxy& self = _proxies[static_cast<std::size_t>(mover.proxy)];
    bool readIgnores = false;
    if (n.ignoreClock != _ignoreClock) {
        // Some ignore list changed since the flags were read: this mover's?
        readIgnores =
            n.ignoresOf != self.generation || n.ignoreStamp != self.collider->_ignoreStamp;
        n.ignoreClock = _ignoreClock;
    }
    // Any column whose square holds the box serves it alike: the last one, while it does and
    // its list is the one the flags were read for, or else the one under the box's centre.
    // (A crowd of movers in a grid keeps lists of its own, which stay near it in memory.)
    int columnIndex = n.column;
    const StaticColumns::Column* column = nullptr;
    if (!_moversInGrid) {
        if (columnIndex >= 0 && static_cast<std::size_t>(columnIndex) < _columns.columns.size()) {
            const auto& last = _columns.columns[static_cast<std::size_t>(columnIndex)];
            if (last.stamp != 0 && last.stamp == n.columnStamp && last.box.Contains(mover.box))
                column = &last;
        }
        if (!column) column = ColumnFor(mover.box, columnIndex);
    }
    if (column) {
        n.version = 0;  // the region's list is not kept up meanwhile
        if (n.column != columnIndex || n.columnStamp != column->stamp) {
            readIgnores = true;
            n.column = columnIndex;
            n.columnStamp = column->stamp;
        }
        const StaticColumns::Entry* entries = _columns.entries.data() + column->first;
        const std::size_t count = column->count;
        if (readIgnores) {
            // Looked up when an entry is first met.
            if (n.columnIgnored.size() < count) n.columnIgnored.resize(count);
            if (count > 0) std::memset(n.columnIgnored.data(), kUnread, count);
            n.ignoresOf = self.generation;
            n.ignoreStamp = self.collider->_ignoreStamp;
        }
        // Ignoring is kept on both sides alike: the mover's own list tells.
        ForOverlapping(entries, count, mover.box, [&](std::size_t k) {
            const SpatialGrid::Item& item =
                items[static_cast<std::size_t>(_gridPlace[entries[k].proxy])];
            if (mover.hasIgnores && item.hasIgnores) {
                char& ignored = n.columnIgnored[k];
                if (ignored == kUnread) {
                    const auto& list = self.collider->_ignored;
                    ignored = std::binary_search(list.begin(), list.end(), entries[k].key);
                }
                if (ignored) return;
            }
            fn(item);
        });
        return;
    }
    n.column = -1;  // its flags are not kept up meanwhile
    if (n.version != _staticVersion || !n.region.Contains(mover.box)) {
        readIgnores = true;
        // Room for a few steps of motion before the grid is asked again.
        n.region = mover.box.Expanded(MaxExtent(mover.box));
        n.version = _staticVersion;
        n.items.clear();
        QueryStatics(n.region, [&n, &items](int place) {
            const SpatialGrid::Item& item = items[static_cast<std::size_t>(place)];
            n.items.push_back({item.box, place, false, item.key});
        });
        std::sort(n.items.begin(), n.items.end(),
                  [](const StaticNeighbours::Entry& x, const StaticNeighbours::Entry& y) {
                      return x.key < y.key;
                  });
    }
    if (readIgnores) {
        // Both in key order: each key is looked for past the last one.
        const auto& list = self.collider->_ignored;
        auto from = list.begin();
        for (StaticNeighbours::Entry& entry : n.items) {
            from = std::lower_bound(from, list.end(), entry.key);
            entry.ignored = from != list.end() && *from == entry.key;
        }
        n.ignoresOf = self.generation;
        n.ignoreStamp = self.collider->_ignoreStamp;
    }
    // Ignoring is kept on both sides alike: the mover's own list tells.
    ForOverlapping(n.items.data(), n.items.size(), mover.box, [&](std::size_t k) {
        const StaticNeighbours::Entry& entry = n.items[k];
        const SpatialGrid::Item& item = items[static_cast<std::size_t>(entry.index)];
        if (entry.ignored && mover.hasIgnores && item.hasIgnores) return;
        fn(item);
    });
}

namespace {
__attribute__((noinline)) void GrowRecords(PairRecords& records) {
    records.resize(std::max<std::size_t>(64, records.size() * 2));
}
}  // namespace

void World::DetectMover(const Mover& self, PairRecords& out, std::size_t& used) {
    // (Read once: the records written below cannot change them.)
    const Mover* const* others = _moverCandidates.data();
    const std::size_t otherCount = _moverCandidates.size();
    const Proxy& selfProxy = _proxies[self.proxy];
    const std::uint32_t selfGeneration = selfProxy.generation;
    const bool sphere = self.radius >= 0.0f;
    const WorldShape& selfShape = selfProxy.shape;
    const float offset = contactOffset;
    // A record is this mover's side, copied whole, and the other side's values: the contact
    // goes in place.
    const PairRecord mine{self.id, 0,         self.proxy, -1,    selfGeneration, 0,
                          -1,      self.rank, false,      false, false,          ContactResult{}};
    auto record = [&](std::uint64_t key, int other, std::uint32_t genB, bool trigger)
        __attribute__((always_inline)) {
        if (used == out.size()) [[unlikely]]
            GrowRecords(out);
        PairRecord& rec = out[used++];
        rec = mine;
        rec.idB = key;
        rec.b = other;
        rec.genB = genB;
        rec.trigger = trigger;
        return &rec.contact;
    };
    // Movers and statics go in one merge, in key order: a static candidate comes after the
    // movers whose ids are below its key.
    std::size_t j = 0;
    auto nextMover = [&]() {
        const Mover& mover = *others[j++];
        if (mover.body == self.body) return;
        if (!LayersPair(self.layer, mover.layer)) return;
        // Ignoring is kept on both sides alike: the mover's own list tells.
        if (self.hasIgnores && mover.hasIgnores) {
            const auto& list = selfProxy.collider->_ignored;
            if (std::binary_search(list.begin(), list.end(), mover.id)) return;
        }
        const bool trigger = self.trigger || mover.trigger;
        if (!trigger && !self.movable && !mover.movable) return;
        const float margin = trigger ? 0.0f : offset;
        ContactResult r;
        bool touching;
        if (mover.radius >= 0.0f) {
            touching = sphere ? CollideSpheres(self.center, self.radius, mover.center, mover.radius,
                                               margin, r)
                              : Collide(selfShape, WorldShape::Sphere(mover.center, mover.radius),
                                        margin, r);
        } else {
            touching = Collide(sphere ? WorldShape::Sphere(self.center, self.radius) : selfShape,
                               _proxies[mover.proxy].shape, margin, r);
        }
        if (!touching || (trigger && r.separation > 0.0f)) return;
        *record(mover.id, mover.proxy, _proxies[mover.proxy].generation, trigger) = r;
    };
    // The pairs of a static candidate other than a sphere's trigger with an aligned box, kept
    // out of the loop over the candidates.
    auto otherStatic = [&](const SpatialGrid::Item& item, bool trigger, float margin)
        __attribute__((noinline)) {
        // A sphere's pairs go straight to their tests; Collide dispatches to the same ones.
        const WorldShape& shape = item.shape;
        ContactResult r;
        bool touching;
        if (sphere && shape.kind == ShapeKind::Box && trigger) {
            // A trigger pair keeps only its separation: its contact reaches no one.
            if (!SphereBoxSeparation(self.center, self.radius, shape, margin, r.separation) ||
                r.separation > 0.0f)
                return;
            record(item.key, item.id, item.generation, trigger)->separation = r.separation;
            return;
        }
        if (sphere && shape.kind == ShapeKind::Box)
            touching = CollideSphereBox(self.center, self.radius, shape, margin, r);
        else if (sphere && shape.kind == ShapeKind::Sphere)
            touching =
                CollideSpheres(self.center, self.radius, shape.center, shape.radius, margin, r);
        else
            touching = Collide(sphere ? WorldShape::Sphere(self.center, self.radius) : selfShape,
                               shape, margin, r);
        if (!touching || (trigger && r.separation > 0.0f)) return;
        *record(item.key, item.id, item.generation, trigger) = r;
    };
    // (Statics on the ignore list are left out already.)
    StaticNeighboursOf(
        self, [&](const SpatialGrid::Item& item) __attribute__((always_inline)) {
            const std::uint64_t key = item.key;
            while (j < otherCount && !(key < others[j]->id)) nextMover();
            if (!LayersPair(self.layer, item.layer)) return;
            const bool trigger = self.trigger || item.trigger;
            if (!trigger && !self.movable && !item.movable) return;
            if (!(sphere && trigger && item.alignedBox))
                return otherStatic(item, trigger, trigger ? 0.0f : offset);
            // A trigger's contact reaches no one: only whether there is one is kept.
            if (!SphereAlignedBoxTouches(self.center, self.radius, item.shape)) return;
            record(key, item.id, item.generation, trigger);
        });
    while (j < otherCount) nextMover();
}

void World::Detect() {
    if (_moversDirty || _moverOffset != contactOffset) {
        GatherMovers();
    } else {
        RefreshMovers();
        if (_moversInGrid) _movers.Rebuild();
    }
    const std::vector<Mover>& movers = _moversInGrid ? _movers.items() : _moverList;
    if (_neighbours.size() < _proxies.size()) _neighbours.resize(_proxies.size());
    if (!_moversInGrid) PrepareColumns();

    if (!_moversInGrid) {
        // So few movers stay in the order they were gathered in, which is side A's order: their
        // pairs are tested one by one and the records go out in their final order.
        // Written in place up to the list's full capacity, cut to the records written after.
        _newPairs.resize(_newPairs.capacity());
        std::size_t used = 0;
        // (Read once, the box too: the candidate list written below cannot change them.)
        const Mover* const list = movers.data();
        const std::size_t count = movers.size();
        for (std::size_t k = 0; k < count; ++k) {
            const Mover& self = list[k];
            const Aabb box = self.box;
            _moverCandidates.clear();
            for (std::size_t m = k + 1; m < count; ++m)
                if (list[m].box.Overlaps(box)) _moverCandidates.push_back(&list[m]);
            DetectMover(self, _newPairs, used);
        }
        _newPairs.resize(used);
    } else {
        // The movers are visited in space order, reading the grids' items (memory in space
        // order); the pairs are put in key order afterwards.
        _found.resize(_found.capacity());
        std::size_t used = 0;
        for (const Mover& self : movers) {
            _moverCandidates.clear();
            const std::uint64_t selfId = self.id;
            _movers.Query(self.box, [this, selfId](const Mover& other) {
                if (other.id > selfId) _moverCandidates.push_back(&other);
            });
            // Few, and mostly in order already.
            for (std::size_t m = 1; m < _moverCandidates.size(); ++m)
                for (std::size_t n = m;
                     n > 0 && _moverCandidates[n]->id < _moverCandidates[n - 1]->id; --n)
                    std::swap(_moverCandidates[n], _moverCandidates[n - 1]);
            DetectMover(self, _found, used);
        }
        _found.resize(used);
        // Counting sort by side A's rank (stable: B stays in id order within one A).
        std::size_t ranks = _dynamicOrder.size();
        _rankStart.assign(ranks + 1, 0);
        for (const PairRecord& rec : _found) ++_rankStart[rec.rankA + 1];
        for (std::size_t r = 0; r < ranks; ++r) _rankStart[r + 1] += _rankStart[r];
        _newPairs.resize(_found.size());
        for (const PairRecord& rec : _found) _newPairs[_rankStart[rec.rankA]++] = rec;
    }
    _linksBuilt = false;  // they name the records of _pairs; built when asked for
}

void World::EnsureLinks() {
    if (_linksBuilt) return;
    _linksBuilt = true;
    for (int index : _linked) _links[static_cast<std::size_t>(index)] = PairLinks{};
    _linked.clear();
    for (const PairRecord& rec : _pairs) {
        for (int index : {rec.a, rec.b}) {
            _links[static_cast<std::size_t>(index)] = PairLinks{};
            _linked.push_back(index);
        }
    }
    for (std::size_t i = 0; i < _pairs.size(); ++i) {
        PairRecord& rec = _pairs[i];
        PairLinks& a = _links[rec.a];
        if (a.pairCountA++ == 0) a.firstPair = static_cast<int>(i);
        PairLinks& b = _links[rec.b];
        rec.nextB = b.headB;
        b.headB = static_cast<int>(i);
    }
}

namespace {
// The pairs whose narrow test's separation does not depend on the contact offset.
bool SphereOrSphereBox(const WorldShape& a, const WorldShape& b) {
    return (a.kind == ShapeKind::Sphere &&
            (b.kind == ShapeKind::Sphere || b.kind == ShapeKind::Box)) ||
           (a.kind == ShapeKind::Box && b.kind == ShapeKind::Sphere);
}
}  // namespace

void World::GatherCorrection() {
    _fixBodies.clear();
    _fixShapes.clear();
    _fixPairs.clear();
    _proxyLocal.resize(_proxies.size(), -1);
    _bodyLocal.resize(_bodies.size(), -1);
    auto shapeOf = [this](int proxy) {
        int& local = _proxyLocal[proxy];
        if (local >= 0) return local;
        const Proxy& p = _proxies[proxy];
        int body = -1;
        if (Movable(p.body)) {
            int& lb = _bodyLocal[p.body->_index];
            if (lb < 0) {
                lb = static_cast<int>(_fixBodies.size());
                Rigidbody& rb = *p.body;
                _fixBodies.push_back({&rb, rb._stepPosition, rb._velocity, FreeAxes(rb),
                                      InverseMass(&rb), false, rb._moved});
            }
            body = lb;
        }
        local = static_cast<int>(_fixShapes.size());
        _fixShapes.push_back({p.shape, p.bodyOffset, body, proxy});
        return local;
    };
    // (Read once: the lists filled below do not hold the records.)
    const PairRecord* const records = _newPairs.data();
    const std::size_t count = _newPairs.size();
    const bool prefetch = count > kPrefetchFrom;
    for (std::size_t i = 0; i < count; ++i) {
        if (prefetch) {
            if (i + 2 * kAhead < count) {
                Prefetch(&_proxies[records[i + 2 * kAhead].a]);
                Prefetch(&_proxies[records[i + 2 * kAhead].b]);
            }
            if (i + kAhead < count) {
                Prefetch(_proxies[records[i + kAhead].a].body, 128);
                Prefetch(_proxies[records[i + kAhead].b].body, 128);
            }
        }
        const PairRecord& rec = records[i];
        if (rec.trigger) continue;
        bool ma = Movable(_proxies[rec.a].body), mb = Movable(_proxies[rec.b].body);
        if (!ma && !mb) continue;
        int a = shapeOf(rec.a);
        int b = shapeOf(rec.b);
        const bool settled = ma != mb && rec.contact.separation >= 0.0f &&
                             SphereOrSphereBox(_proxies[rec.a].shape, _proxies[rec.b].shape);
        _fixPairs.push_back({a, b, rec.contact.separation < 0.0f, ma != mb, settled});
    }
}

void World::Correct() {
    // The pairs, their shapes and bodies are copied side by side first: the iterations below
    // then stay in a small array instead of reaching across the heap for every contact.
    GatherCorrection();
    auto place = [this](FixShape& s) {
        if (s.body >= 0) s.shape.MoveCenterTo(_fixBodies[s.body].position + s.offset);
    };
    auto translate = [](FixBody& body, const Vector3& delta) {
        if (IsZero(delta)) return;
        body.position += delta;
        body.moved = true;
    };
    bool anyPenetrating = false;
    for (const FixPair& pair : _fixPairs) anyPenetrating |= pair.penetrating;
    // Only pairs found interpenetrating are iterated; the final pass below covers the rest.
    for (int iteration = 0; iteration < kCorrectionIterations && anyPenetrating; ++iteration) {
        bool penetrating = false;
        for (const FixPair& pair : _fixPairs) {
            if (!pair.penetrating) continue;
            FixShape& a = _fixShapes[pair.a];
            FixShape& b = _fixShapes[pair.b];
            FixBody* ba = a.body >= 0 ? &_fixBodies[a.body] : nullptr;
            FixBody* bb = b.body >= 0 ? &_fixBodies[b.body] : nullptr;
            float wa = ba ? ba->inverseMass : 0.0f, wb = bb ? bb->inverseMass : 0.0f;
            if (wa + wb == 0.0f) continue;
            place(a);
            place(b);
            ContactResult r;
            if (!Collide(a.shape, b.shape, 0.0f, r) || r.separation >= 0.0f) continue;
            penetrating = true;
            Vector3 push = r.normal * -r.separation;
            if (wb == 0.0f) {
                translate(*ba, Vector3::Scale(push, ba->free));
                Vector3& v = ba->velocity;
                float into = Vector3::Dot(v, r.normal);
                if (into < 0.0f) v -= r.normal * into;
            } else if (wa == 0.0f) {
                translate(*bb, Vector3::Scale(-push, bb->free));
                Vector3& v = bb->velocity;
                float into = Vector3::Dot(v, -r.normal);
                if (into < 0.0f) v += r.normal * into;
            } else {
                float sum = wa + wb;
                translate(*ba, Vector3::Scale(push * (wa / sum), ba->free));
                translate(*bb, Vector3::Scale(push * (-wb / sum), bb->free));
            }
        }
        if (!penetrating) break;
    }
    // Static and kinematic colliders win: nothing is left inside one.
    for (const FixPair& pair : _fixPairs) {
        if (!pair.oneMovable) continue;
        FixShape& a = _fixShapes[pair.a];
        FixShape& b = _fixShapes[pair.b];
        if (pair.settled) {
            const FixBody& body = _fixBodies[a.body >= 0 ? a.body : b.body];
            if (body.placed && !body.moved) continue;
        }
        place(a);
        place(b);
        ContactResult r;
        if (!Collide(a.shape, b.shape, 0.0f, r) || r.separation >= 0.0f) continue;
        Vector3 push = r.normal * -r.separation;
        if (a.body >= 0) {
            FixBody& body = _fixBodies[a.body];
            translate(body, Vector3::Scale(push, body.free));
        } else {
            FixBody& body = _fixBodies[b.body];
            translate(body, Vector3::Scale(-push, body.free));
        }
    }
    // Back to the bodies and their shapes; the scratch maps are left clean.
    for (const FixBody& body : _fixBodies) {
        Rigidbody& rb = *body.body;
        rb._velocity = body.velocity;
        if (body.moved) {
            // Its shapes follow in WriteBack, which walks the bodies in order anyway.
            rb._stepPosition = body.position;
            rb._moved = rb._corrected = true;
        }
        _bodyLocal[rb._index] = -1;
    }
    for (const FixShape& shape : _fixShapes) _proxyLocal[shape.proxy] = -1;
}

void World::WriteBack() {
    const bool prefetch = _bodies.size() > kPrefetchFrom;
    for (std::size_t k = 0; k < _bodies.size(); ++k) {
        if (prefetch && k + kAhead < _bodies.size()) {
            Prefetch(_bodies[k + kAhead]);
            Prefetch(_bodyTransforms[k + kAhead]);
        }
        Rigidbody* body = _bodies[k];
        if (!body->_moved) continue;
        if (body->_corrected) {
            body->_corrected = false;
            PlaceBody(*body, body->_stepPosition);
        }
        // Its own colliders' shapes moved along already: the body's transform need not tell
        // the world (its children's colliders are skipped through _writingBack). When its
        // subtree holds no other collider, nothing is told at all.
        Transform& transform = *_bodyTransforms[k];
        if (Transform::changeHook() == &World::TransformChanged &&
            QuietWriteBack(*body, transform)) {
            transform.SetPositionUntold(body->_stepPosition);
        } else {
            const int tag = transform.watchTag();
            transform.SetWatchTag(-1);
            _writingBack = body;
            transform.SetPosition(body->_stepPosition);
            _writingBack = nullptr;
            transform.SetWatchTag(tag);
        }
        // The shapes were moved along; only the stamps need to catch up. The transform and
        // its children read the stamp of the move just made.
        const std::uint64_t moved = Transform::newestStamp();
        for (int index : body->_proxies) {
            Proxy& p = _proxies[index];
            p.stamp = p.transform == &transform || p.transform->parent() == &transform
                          ? moved
                          : p.transform->changeStamp();
        }
    }
}

bool World::QuietWriteBack(Rigidbody& body, Transform& transform) {
    const std::uint64_t hierarchy = Transform::hierarchyVersion();
    if (body._quietHierarchy == hierarchy && body._quietWatches == _watchVersion)
        return body._quietWriteBack;
    body._quietHierarchy = hierarchy;
    body._quietWatches = _watchVersion;
    bool quiet = true;
    transform.ForEachEverWatched([&](Transform& t) {
        const int tag = t.watchTag();
        // TransformChanged ignores a tag that is not the world's.
        if (tag < 0 || tag >= static_cast<int>(_watches.size()) || _watches[tag].transform != &t)
            return;
        for (int index : _watches[tag].proxies)
            if (_proxies[index].body != &body) quiet = false;
    });
    body._quietWriteBack = quiet;
    return quiet;
}

// --- Events ----------------------------------------------------------------------------------

void World::BuildEvents() {
    _exitEvents.clear();
    _eventsListens = _listensVersion;
    const std::size_t oldCount = _pairs.size(), newCount = _newPairs.size();
    // At most an exit for every old record and an exit and an enter for every new one.
    if (_events.size() < oldCount + 2 * newCount) _events.resize(oldCount + 2 * newCount);
    if (_quietStays.size() < newCount) _quietStays.resize(newCount);
    Event* out = _events.data();
    QuietStay* quiet = _quietStays.data();
    std::size_t count = 0, quietCount = 0;
    auto exitOf = [this, out, &count](const PairRecord& rec) {
        if (!Alive(rec.a, rec.genA) || !Alive(rec.b, rec.genB)) return;
        const Proxy& a = _proxies[rec.a];
        const Proxy& b = _proxies[rec.b];
        out[count++] = {EventKind::Exit, rec.trigger, static_cast<int>(_exitEvents.size())};
        _exitEvents.push_back(
            {a.collider, b.collider, a.body, b.body, rec.trigger, a.listens, b.listens});
    };
    auto enterOf = [out, &count](const PairRecord& rec, std::size_t j) {
        out[count++] = {EventKind::Enter, rec.trigger, static_cast<int>(j)};
    };
    const unsigned stayMasks[2] = {ListenMask(EventKind::Stay, false),
                                   ListenMask(EventKind::Stay, true)};
    // Both lists in key order: one merge.
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < oldCount && _pairs[i].dead) ++i;
        if (i == oldCount) {
            for (; j < newCount; ++j) enterOf(_newPairs[j], j);
            break;
        }
        if (j == newCount) {
            for (; i < oldCount; ++i)
                if (!_pairs[i].dead) exitOf(_pairs[i]);
            break;
        }
        const PairRecord& old = _pairs[i];
        PairRecord& rec = _newPairs[j];
        if (old.idA != rec.idA || old.idB != rec.idB) {
            if (old.idA < rec.idA || (old.idA == rec.idA && old.idB < rec.idB)) {
                exitOf(old);
                ++i;
            } else {
                enterOf(rec, j);
                ++j;
            }
            continue;
        }
        if (old.trigger == rec.trigger) {
            rec.announced = true;
            const unsigned mask = stayMasks[rec.trigger];
            if (!(_proxies[rec.a].listens & mask) && !(_proxies[rec.b].listens & mask))
                quiet[quietCount++] = {static_cast<int>(j), static_cast<int>(count)};
            else
                out[count++] = {EventKind::Stay, rec.trigger, static_cast<int>(j)};
        } else {
            exitOf(old);
            enterOf(rec, j);
        }
        ++i;
        ++j;
    }
    _eventCount = count;
    _quietCount = quietCount;
    std::swap(_pairs, _newPairs);
    _linksBuilt = false;
}

unsigned World::ListenMask(EventKind kind, bool trigger) {
    switch (kind) {
        case EventKind::Enter:
            return trigger ? kHasTriggerEnter : kHasCollisionEnter;
        case EventKind::Stay:
            return trigger ? kHasTriggerStay : kHasCollisionStay;
        case EventKind::Exit:
            break;
    }
    return trigger ? kHasTriggerExit : kHasCollisionExit;
}

void World::PrefetchEvent(std::size_t k, bool objects) const {
    if (k >= _eventCount) return;
    const Event& e = _events[k];
    if (e.kind == EventKind::Exit) return;
    const PairRecord& rec = _pairs[e.index];
    const Proxy& a = _proxies[rec.a];
    const Proxy& b = _proxies[rec.b];
    if (!objects) {
        Prefetch(&a.collider);
        Prefetch(&b.collider);
        return;
    }
    const unsigned mask = ListenMask(e.kind, rec.trigger);
    // What a side with listeners is sent: its objects, and the other side's collider and
    // transform (the contact point is put on its surface).
    for (const Proxy* side : {&a, &b}) {
        if (!(side->listens & mask)) continue;
        const Proxy* other = side == &a ? &b : &a;
        Prefetch(side->object, 128);
        Prefetch(side->body, 128);
        Prefetch(other->collider, 192);
        Prefetch(other->transform, 128);
    }
}

inline bool World::StaysQuiet() const {
    return _listensVersion == _eventsListens && GameObject::attachCount() == _listenCount;
}

void World::Dispatch() {
    ++_dispatchDepth;
    // Events reach objects spread over the heap; asking for their lines a few events ahead, in
    // two stages (the proxies, then what they point to), overlaps the misses.
    const bool prefetch = _eventCount > kPrefetchFrom;
    // The quiet stays send nothing while StaysQuiet(); once it fails (which lasts), the ones
    // still ahead go out in their places between the other events.
    bool quiet = true;
    std::size_t next = 0;  // into _quietStays
    auto sendQuietBefore = [this, &quiet, &next](std::size_t k) {
        if (quiet) {
            if (StaysQuiet()) return;
            quiet = false;
            next = static_cast<std::size_t>(
                std::lower_bound(_quietStays.begin(), _quietStays.begin() + _quietCount, k,
                                 [](const QuietStay& q, std::size_t at) {
                                     return static_cast<std::size_t>(q.before) < at;
                                 }) -
                _quietStays.begin());
        }
        for (; next < _quietCount && static_cast<std::size_t>(_quietStays[next].before) <= k;
             ++next) {
            const int index = _quietStays[next].index;
            DispatchEvent({EventKind::Stay, _pairs[index].trigger, index});
        }
    };
    for (std::size_t k = 0; k < _eventCount; ++k) {
        if (prefetch) {
            PrefetchEvent(k + 2 * kAhead, false);
            PrefetchEvent(k + kAhead, true);
        }
        sendQuietBefore(k);
        DispatchEvent(_events[k]);
    }
    sendQuietBefore(_eventCount);
    --_dispatchDepth;
}

void World::DispatchEvent(Event e) {
    if (e.kind == EventKind::Exit) {
        const PendingExit x = _exitEvents[static_cast<std::size_t>(e.index)];
        Send(e.kind, e.trigger, *x.a, *x.b, x.bodyA, x.bodyB, nullptr, x.listensA, x.listensB);
    } else {
        PairRecord& rec = _pairs[e.index];
        if (rec.dead || !Alive(rec.a, rec.genA) || !Alive(rec.b, rec.genB)) return;
        if (e.kind == EventKind::Enter) rec.announced = true;
        const Proxy& a = _proxies[rec.a];
        const Proxy& b = _proxies[rec.b];
        // Neither side listens (as Send would find): nothing to send.
        const unsigned mask = ListenMask(e.kind, rec.trigger);
        if (!(a.listens & mask) && !(b.listens & mask) && GameObject::attachCount() == _listenCount)
            return;
        ContactResult contact = rec.contact;
        Send(e.kind, rec.trigger, *a.collider, *b.collider, a.body, b.body, &contact, a.listens,
             b.listens);
    }
    FlushPendingExits();
}

void World::EndContactsOf(int index) {
    const Proxy& p = _proxies[index];
    auto end = [this](PairRecord& rec) {
        if (rec.dead) return;
        rec.dead = true;
        if (!rec.announced) return;  // its enter never went out
        const Proxy& a = _proxies[rec.a];
        const Proxy& b = _proxies[rec.b];
        _pendingExits.push_back(
            {a.collider, b.collider, a.body, b.body, rec.trigger, a.listens, b.listens});
    };
    EnsureLinks();
    const PairLinks& links = _links[index];
    for (int i = links.firstPair; i >= 0 && i < links.firstPair + links.pairCountA; ++i)
        if (_pairs[i].a == index && _pairs[i].genA == p.generation) end(_pairs[i]);
    for (int i = links.headB; i >= 0; i = _pairs[i].nextB)
        if (_pairs[i].b == index && _pairs[i].genB == p.generation) end(_pairs[i]);
}

void World::FlushPendingExits() {
    if (_flushing || _pendingExits.empty()) return;
    _flushing = true;
    ++_dispatchDepth;
    for (std::size_t i = 0; i < _pendingExits.size(); ++i) {
        const PendingExit e = _pendingExits[i];
        Send(EventKind::Exit, e.trigger, *e.a, *e.b, e.bodyA, e.bodyB, nullptr, e.listensA,
             e.listensB);
    }
    _pendingExits.clear();
    --_dispatchDepth;
    _flushing = false;
}

Collision& World::CollisionSlot() {
    std::size_t depth = static_cast<std::size_t>(std::max(_dispatchDepth, 1));
    while (_collisionPool.size() < depth) _collisionPool.push_back(std::make_unique<Collision>());
    return *_collisionPool[depth - 1];
}

namespace {
Vector3 SurfacePoint(const Collider& owner, const Vector3& point, unsigned faceAxes) {
    // Only a box reports face axes; BoxCollider is final, so the type check is exact.
    if (faceAxes == 0 || typeid(owner) != typeid(BoxCollider)) return point;
    return static_cast<const BoxCollider&>(owner).SnapToFaces(point, faceAxes);
}
}  // namespace

void World::Send(EventKind kind, bool trigger, Collider& a, Collider& b, Rigidbody* bodyA,
                 Rigidbody* bodyB, const ContactResult* contact, unsigned listensA,
                 unsigned listensB) {
    // Trigger callbacks receive no contact point.
    if (trigger) contact = nullptr;
    // A side whose objects have no listener is skipped without reaching for them, unless a
    // component was added since the flags were read (also by the other side's callback).
    const unsigned mask = ListenMask(kind, trigger);
    if ((listensA & mask) || GameObject::attachCount() != _listenCount)
        SendSide(kind, trigger, a, b, bodyA, bodyB, contact, true);
    if ((listensB & mask) || GameObject::attachCount() != _listenCount)
        SendSide(kind, trigger, b, a, bodyB, bodyA, contact, false);
}

const World::Receivers* World::ReadReceivers(int index) {
    if (static_cast<std::size_t>(index) >= _receivers.size()) _receivers.resize(_proxies.size());
    const Proxy& p = _proxies[static_cast<std::size_t>(index)];
    Receivers& r = _receivers[static_cast<std::size_t>(index)];
    constexpr unsigned kContact = kHasCollisionEnter | kHasCollisionStay | kHasCollisionExit |
                                  kHasTriggerEnter | kHasTriggerStay | kHasTriggerExit;
    r.version = p.object->componentsVersion();
    r.generation = p.generation;
    r.count = 0;
    for (const auto& c : p.object->components()) {
        if (!(c->callbackFlags() & kContact) || !c->IsAlive()) continue;
        if (r.count == Receivers::kMax) {
            r.count = -1;
            break;
        }
        r.list[r.count++] = c.get();
    }
    return r.count >= 0 ? &r : nullptr;
}

namespace {
bool Listens(const GameObject& object, unsigned listens) {
    return (object.componentCallbacks() & listens) != 0;
}
}  // namespace

void World::SendSide(EventKind kind, bool trigger, Collider& self, Collider& other,
                     Rigidbody* selfBody, Rigidbody* otherBody, const ContactResult* contact,
                     bool selfIsA) {
    GameObject& object = self.gameObject();
    if (!object.IsAlive() || !object.activeInHierarchy()) {
        // A deactivated or destroyed side hears nothing; its body's object may still.
        if (!selfBody || &selfBody->gameObject() == &object) return;
    }
    const unsigned listens = ListenMask(kind, trigger);
    GameObject* bodyObject =
        selfBody && &selfBody->gameObject() != &object ? &selfBody->gameObject() : nullptr;
    // Nobody to tell: skip building the contact (its surface point is the costly part).
    if (!Listens(object, listens) && !(bodyObject && Listens(*bodyObject, listens))) return;
    Collision* collision = nullptr;
    if (!trigger) {
        collision = &CollisionSlot();
        collision->collider = &other;
        collision->gameObject = &other.gameObject();
        collision->rigidbody = otherBody;
        collision->transform = &other.transform();
        collision->contacts.clear();
        if (contact) {
            // The point lies on the other collider's surface; the normal points towards self.
            ContactPoint point;
            point.point = selfIsA ? SurfacePoint(other, contact->pointOnB, contact->boxFaceAxesB)
                                  : SurfacePoint(other, contact->pointOnA, contact->boxFaceAxesA);
            point.normal = selfIsA ? contact->normal : -contact->normal;
            point.separation = contact->separation;
            point.thisCollider = &self;
            point.otherCollider = &other;
            collision->contacts.push_back(point);
        }
        Vector3 vo = otherBody ? otherBody->velocity() : Vector3::zero;
        Vector3 vs = selfBody ? selfBody->velocity() : Vector3::zero;
        collision->relativeVelocity = vo - vs;
    }
    auto tell = [&](Component* c) {
        if (!(c->callbackFlags() & listens)) return;
        if (!c->IsAlive() || !c->isActiveAndEnabled()) return;
        ObjectRegistry::Invoke(*c, [&](Component& x) {
            if (trigger) {
                switch (kind) {
                    case EventKind::Enter:
                        x.OnTriggerEnter(other);
                        break;
                    case EventKind::Stay:
                        x.OnTriggerStay(other);
                        break;
                    case EventKind::Exit:
                        x.OnTriggerExit(other);
                        break;
                }
            } else {
                switch (kind) {
                    case EventKind::Enter:
                        x.OnCollisionEnter(*collision);
                        break;
                    case EventKind::Stay:
                        x.OnCollisionStay(*collision);
                        break;
                    case EventKind::Exit:
                        x.OnCollisionExit(*collision);
                        break;
                }
            }
        });
    };
    // The components there at the start; one added by a callback hears from the next event on.
    auto deliver = [&](GameObject& target) {
        std::size_t count = target.components().size();
        for (std::size_t i = 0; i < count && i < target.components().size(); ++i)
            tell(target.components()[i].get());
    };
    // A registered collider's receivers stand for its object's list (an unregistered one, a
    // callback may have dropped it, walks the list).
    const Receivers* cached = nullptr;
    if (IsRegistered(self)) {
        const std::size_t at = static_cast<std::size_t>(self._proxy);
        cached = at < _receivers.size() && _receivers[at].count >= 0 &&
                         _receivers[at].generation == _proxies[at].generation &&
                         _receivers[at].version == object.componentsVersion()
                     ? &_receivers[at]
                     : ReadReceivers(self._proxy);
    }
    if (cached) {
        // A copy: a callback may read this list afresh.
        Component* list[Receivers::kMax];
        const int count = cached->count;
        std::copy(cached->list, cached->list + count, list);
        for (int i = 0; i < count; ++i) tell(list[i]);
    } else {
        deliver(object);
    }
    if (bodyObject && bodyObject->IsAlive()) deliver(*bodyObject);
}

// --- Queries ---------------------------------------------------------------------------------

bool World::QueryAccepts(const Proxy& p, int layerMask, QueryTriggerInteraction q) const {
    if (!p.alive) return false;
    if (!((static_cast<std::uint32_t>(layerMask) >> p.layer) & 1u)) return false;
    if (p.trigger) {
        if (q == QueryTriggerInteraction::Ignore) return false;
        if (q == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
    }
    return true;
}

bool World::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction q, RaycastHit* nearest,
                    std::vector<RaycastHit>* all) {
    float length = direction.magnitude();
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    Vector3 dir = direction / length;
    RefreshChanged();
    bool found = false;
    std::uint64_t nearestId = 0;
    for (const Proxy& p : _proxies) {
        if (!QueryAccepts(p, layerMask, q)) continue;
        float distance;
        Vector3 normal;
        if (!PhysicsDetail::Raycast(p.shape, origin, dir, maxDistance, distance, normal)) continue;
        RaycastHit hit{p.collider, origin + dir * distance, normal, distance};
        if (all) all->push_back(hit);
        if (nearest && (!found || distance < nearest->distance ||
                        (distance == nearest->distance && p.id < nearestId))) {
            *nearest = hit;
            nearestId = p.id;
        }
        found = true;
    }
    if (all)
        std::sort(all->begin(), all->end(), [](const RaycastHit& x, const RaycastHit& y) {
            if (x.distance != y.distance) return x.distance < y.distance;
            return x.collider->GetInstanceID() < y.collider->GetInstanceID();
        });
    return found;
}

void World::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                          float maxDistance, int layerMask, QueryTriggerInteraction q,
                          std::vector<RaycastHit>& out) {
    float length = direction.magnitude();
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f) || !(radius >= 0.0f)) return;
    Vector3 dir = direction / length;
    RefreshChanged();
    for (const Proxy& p : _proxies) {
        if (!QueryAccepts(p, layerMask, q)) continue;
        SweepResult r;
        if (!PhysicsDetail::SphereCast(p.shape, origin, radius, dir, maxDistance, r)) continue;
        out.push_back({p.collider, r.point, r.normal, r.distance});
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->GetInstanceID() < y.collider->GetInstanceID();
    });
}

void World::OverlapSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction q, std::vector<Collider*>& out) {
    RefreshChanged();
    for (const Proxy& p : _proxies) {
        if (!QueryAccepts(p, layerMask, q)) continue;
        if (DistanceToPoint(p.shape, center) <= radius) out.push_back(p.collider);
    }
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) {
        return x->GetInstanceID() < y->GetInstanceID();
    });
}

}  // namespace Engine::PhysicsDetail
