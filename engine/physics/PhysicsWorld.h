#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/NarrowPhase.h"
#include "engine/physics/Queries.h"

namespace Engine {
class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Engine::PhysicsDetail {

// A registered collider as the world sees it: its shape in world space, cached until the
// transform's change stamp or the authored shape values change.
struct alignas(64) Proxy {
    // What detection reads of a moving collider every step, in its first cache line (the
    // sphere's part of the shape included).
    Aabb aabb;
    Vector3 bodyOffset;  // shape centre minus body position, during a step
    bool trigger = false;
    WorldShape shape;
    Rigidbody* body = nullptr;
    std::uint64_t id = 0;
    int layer = 0;
    bool hasIgnores = false;
    bool alive = false;
    std::uint32_t generation = 0;
    unsigned listens = 0;  // componentCallbacks() of its object and its body's, or'ed
    int watch = -1;        // into World::_watches

    // Which final collider class `collider` is, so the per-step check reads its values directly.
    enum class Kind : std::uint8_t { Other, Box, Sphere } kind = Kind::Other;

    Collider* collider = nullptr;  // valid while registered (colliders leave in OnDisable)
    GameObject* object = nullptr;
    GameObject* bodyObject = nullptr;  // the body's object when it is another one
    Transform* transform = nullptr;
    std::uint64_t stamp = 0;
    Vector3 paramA, paramB;
    // Transform::hierarchyVersion() and World::_bodyVersion when its body was last looked up:
    // while both stay, the lookup would find the same body.
    std::uint64_t linkedHierarchy = 0, linkedBodies = 0;
};

// A moving collider as detection sees it, kept in space order from step to step: what the
// broad phase and a sphere's narrow phase read, in one cache line.
struct Mover {
    Aabb box;              // the shape's box grown by the contact offset
    Vector3 center;        // a sphere's centre
    float radius = -1.0f;  // a sphere's radius; < 0: the shape is read from the proxy
    std::uint64_t id = 0;  // collider id
    int proxy = -1;
    int rank = 0;   // place in collider id order
    int body = -1;  // body index: colliders of one body never pair
    std::uint8_t layer = 0;
    bool trigger = false;
    bool hasIgnores = false;
    bool movable = false;
};

// Where a proxy's contact records are; beside the proxies, so that relinking them each step
// walks a small array.
struct PairLinks {
    int firstPair = -1;  // this proxy's records as side A are contiguous in the pair list
    int pairCountA = 0;
    int headB = -1;  // records with this proxy as side B, linked through PairRecord::nextB
};

struct PairRecord {
    std::uint64_t idA = 0, idB = 0;  // collider instance ids; A is the body side
    int a = -1, b = -1;
    std::uint32_t genA = 0, genB = 0;
    int nextB = -1;
    int rankA = 0;  // side A's place in the id order (for the counting sort)
    bool trigger = false;
    bool announced = false;  // enter delivered (or carried over as a stay)
    bool dead = false;       // ended by a collider leaving; its exit is already out
    ContactResult contact;
};

// An allocator whose resize leaves the new elements unwritten (a record is a plain aggregate):
// detection keeps its list at full capacity and writes each record in place.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    UnsetAllocator() noexcept = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PairRecords = std::vector<PairRecord, UnsetAllocator<PairRecord>>;

class World {
public:
    static World& Get();

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // An authored value of the collider (or its ignore list) changed.
    void ColliderChanged(Collider& collider);
    void Forget(Collider& collider);  // no callbacks (destructor path)
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void ForgetBody(Rigidbody& body);     // destructor path
    void QueueRotation(Rigidbody& body);  // a MoveRotation target waits for the step
    bool IsRegistered(const Collider& collider) const;
    bool IsRegistered(const Rigidbody& body) const;
    Rigidbody* BodyOf(const Collider& collider) const;
    // A collider's ignore list changed: returns its new stamp, from one clock for all colliders.
    std::uint64_t IgnoreListChanged() { return ++_ignoreClock; }

    void Step(float dt);
    void Reset();

    // Queries (they refresh the shapes first).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction q, RaycastHit* nearest, std::vector<RaycastHit>* all);
    void SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                       float maxDistance, int layerMask, QueryTriggerInteraction q,
                       std::vector<RaycastHit>& out);
    void OverlapSphere(const Vector3& center, float radius, int layerMask,
                       QueryTriggerInteraction q, std::vector<Collider*>& out);

    // Settings.
    Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f);
    bool queriesHitTriggers = true;
    float contactOffset = 0.01f;
    std::array<std::uint32_t, 32> layerCollides;

    World();

    enum class EventKind : std::uint8_t { Exit, Enter, Stay };

private:
    static unsigned ListenMask(EventKind kind, bool trigger);
    struct Event {
        EventKind kind;
        bool trigger;
        int index;  // enter / stay: into _pairs; exit: into _exitEvents
    };
    // A stay that neither side listened to when the events were built, kept out of _events:
    // looked at again only once a component came or a proxy's listens changed since.
    struct QuietStay {
        int index;   // into _pairs
        int before;  // the events of _events that come before it
    };
    struct PendingExit {
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        bool trigger;
        unsigned listensA, listensB;
    };

    std::uint64_t _epoch = 1;
    std::uint64_t _ignoreClock = 1;  // advances with every change of an ignore list
    std::vector<Proxy> _proxies;
    std::vector<PairLinks> _links;  // beside _proxies
    bool _linksBuilt = false;       // for the records of _pairs as they are
    std::vector<int> _linked;       // the proxies whose links were set
    // The proxies to look at again before the next step or query: their transform moved, or
    // their collider or object changed. Every proxy left out is known to be unchanged.
    std::vector<int> _changed;
    std::vector<char> _queued;  // beside _proxies: in _changed
    std::vector<int> _changing;
    std::uint64_t _listensReadAt = 0;  // GameObject::attachCount() when all listens were read
    bool _listensRead = false;
    Rigidbody* _writingBack = nullptr;  // its shapes follow its transform already
    // Advance with every registration of a body or its leaving (what a body lookup finds), and
    // with every change of a watch entry or of a proxy's body (what the change hook queues).
    std::uint64_t _bodyVersion = 1;
    std::uint64_t _watchVersion = 1;
    // The transforms of registered colliders, by the tag the world gives them.
    struct WatchEntry {
        Transform* transform = nullptr;
        std::vector<int> proxies;
    };
    std::vector<WatchEntry> _watches;
    std::vector<int> _freeWatches;
    std::uint32_t _activeLayers = 0xffffffffu;
    std::vector<int> _freeProxies;
    std::vector<Rigidbody*> _bodies;
    std::vector<Transform*> _bodyTransforms;  // beside _bodies while they are sorted
    std::vector<Rigidbody*> _rotating;        // registered bodies with a rotation target
    bool _bodiesSorted = true;
    std::vector<int> _dynamicOrder;  // dynamic proxies by collider id
    bool _dynamicDirty = true;
    bool _staticDirty = true;

    SpatialGrid _staticGrid;
    std::vector<SpatialGrid::Item> _gridItems;    // the static colliders, by proxy
    std::vector<SpatialGrid::Item> _gridScratch;  // the static colliders now, to compare
    bool _staticBuilt = false;                    // since the last Reset
    // Static colliders whose own values changed since the grid was last brought up to date
    // (_staticDirty: the set of static colliders may have changed too).
    std::vector<int> _staticTouched;
    std::vector<int> _gridPlace;       // by proxy: its index in _gridItems, -1 when not there
    std::uint64_t _staticVersion = 1;  // advances whenever _gridItems come or go
    // A change of the static colliders leaves the grid built for the ones before (a build
    // costs far more than the few lists a change makes stale): queries then drop its items no
    // longer there and add the newcomers. A build waits for the query whose order is the
    // grid's own (ResolveAgainstStatics), or for many newcomers.
    bool _gridStale = false;
    std::vector<SpatialGrid::Item> _builtItems;  // what _staticGrid was built from, by proxy
    std::vector<int> _gridExtras;  // places in _gridItems of items _staticGrid does not hold
    double _gridExtent = 0.0;      // _gridItems' extents summed, for a build's cell size
    static constexpr std::size_t kMaxGridExtras = 16;
    // A moving collider's static neighbours: the grid's items overlapping a region around it,
    // taken from the grid once and filtered every step while its box stays in the region.
    struct StaticNeighbours {
        // In key order, so a mover's static candidates come out sorted.
        struct Entry {
            Aabb box;      // the item's, beside its index: the filter reads one small array
            int index;     // into _gridItems
            bool ignored;  // the item is on the mover's ignore list
            std::uint64_t key;
        };
        Aabb region;
        std::uint64_t version = 0;  // _staticVersion of the items
        // The mover's registration and ignore list that `ignored` was read from.
        std::uint32_t ignoresOf = 0;
        std::uint64_t ignoreStamp = 0;
        std::uint64_t ignoreClock = 0;  // _ignoreClock when they were last found the same
        std::vector<Entry> items;
        // While the mover's box lies in a column of _columns, its candidates are read from that
        // column's list instead, with the ignore flags of its entries here.
        int column = -1;
        std::uint64_t columnStamp = 0;    // the stamp of `column` when the flags were read
        std::vector<char> columnIgnored;  // by entry: 0, 1, or not yet looked up
    };
    std::vector<StaticNeighbours> _neighbours;  // by proxy
    // The static grid's items by board column, each column's list ready in key order: a moving
    // collider's static candidates are one column's list, read in place. A column holds every
    // item overlapping its square grown by `reach` on x and z, at any height, so it serves every
    // box whose x-z extent lies within that grown square. Lists are built when first asked for
    // and kept until an item over them comes, goes or changes its box.
    struct StaticColumns {
        struct Entry {
            Aabb box;
            int proxy;  // its item is _gridItems[_gridPlace[proxy]]
            std::uint64_t key;
        };
        struct Column {
            Aabb box;  // the grown square, over all heights
            std::uint32_t first = 0, count = 0;
            std::uint64_t stamp = 0;  // of the build of its list; 0: none, or stale
        };
        bool laidOut = false;
        float cellSize = 0.0f, inverseCell = 0.0f;
        float reach = 0.0f;
        float originX = 0.0f, originZ = 0.0f;
        float lowX = 0.0f, highX = 0.0f, lowZ = 0.0f, highZ = 0.0f;  // the items' extent
        float lowY = 0.0f, highY = 0.0f;  // every item's height lies within
        int nx = 0, nz = 0;
        std::uint64_t builds = 0;  // list builds so far: their stamps
        std::size_t live = 0;      // entries of the lists in use
        std::vector<Column> columns;
        std::vector<Entry> entries;  // the lists, and space of stale ones
    };
    StaticColumns _columns;
    float _moverReach = 0.0f;  // the largest half x or z extent of a mover's box when gathered
    // Many moving colliders in the grid's space order of the last step: detection reads their
    // proxies in that order and sorts them again, which costs little as few change cells in a
    // step.
    CellGrid<Mover> _movers;
    // Up to this many movers are kept in id order in _moverList instead, and paired one by one:
    // cheaper than sorting them into cells every step.
    static constexpr std::size_t kPairwiseMovers = 64;
    std::vector<Mover> _moverList;
    bool _moversInGrid = false;
    std::vector<Mover> _moverScratch;
    bool _moversDirty = true;   // which colliders move, or their flags, changed: gather again
    float _moverOffset = 0.0f;  // the contact offset the boxes were grown by

    PairRecords _pairs;     // the contacts of the last step
    PairRecords _newPairs;  // being built
    PairRecords _found;     // in broad-phase order, before sorting (movers in a grid)
    std::vector<std::uint32_t> _rankStart;
    // The step's events and quiet stays are their first _eventCount / _quietCount entries: the
    // vectors only grow, so a step does not clear the space it writes.
    std::vector<Event> _events;
    std::vector<QuietStay> _quietStays;  // in event order
    std::size_t _eventCount = 0, _quietCount = 0;
    std::vector<PendingExit> _exitEvents;  // the exits of _events
    std::uint64_t _listensVersion = 0;     // advances with every change of a proxy's listens
    std::uint64_t _eventsListens = 0;      // _listensVersion when the events were built
    std::vector<PendingExit> _pendingExits;
    // A mover's mover candidates, in key order.
    std::vector<const Mover*> _moverCandidates;
    std::vector<int> _subCandidates;
    // Contact correction works on copies (see Correct).
    struct FixBody {
        Rigidbody* body;
        Vector3 position;
        Vector3 velocity;
        Vector3 free;
        float inverseMass;
        bool moved;
        // Its shapes were placed at the body position plus their offsets this step, so placing
        // them again from an unchanged position gives the same bits.
        bool placed;
    };
    struct FixShape {
        WorldShape shape;
        Vector3 offset;  // from the body position
        int body;        // into _fixBodies; -1 when it does not move
        int proxy;
    };
    struct FixPair {
        int a, b;  // into _fixShapes
        bool penetrating;
        bool oneMovable;
        // Spheres, or a sphere and a box, found apart (separation >= 0): their test without the
        // contact offset gives the same separation, so while the shapes stay where detection saw
        // them the final pass would leave the pair as it is.
        bool settled;
    };
    std::vector<FixBody> _fixBodies;
    std::vector<FixShape> _fixShapes;
    std::vector<FixPair> _fixPairs;
    std::vector<int> _proxyLocal;  // proxy -> _fixShapes, -1 outside Correct
    std::vector<int> _bodyLocal;   // body index -> _fixBodies, -1 outside Correct
    std::vector<std::unique_ptr<Collision>> _collisionPool;  // one per dispatch depth
    // Beside _proxies: the living components of a collider's object that take contact
    // callbacks, in their order, as read at the object's componentsVersion() and the proxy's
    // generation. A component that dies stays dead, so the list never holds one that is freed.
    struct Receivers {
        static constexpr int kMax = 6;
        std::uint64_t version = 0;
        std::uint32_t generation = 0;
        int count = -1;  // -1: not read yet, or more than kMax
        Component* list[kMax];
    };
    std::vector<Receivers> _receivers;
    // The receivers of registered proxy `index`, read afresh; null when there are more than kMax.
    const Receivers* ReadReceivers(int index);
    std::uint64_t _listenCount =
        0;  // GameObject::attachCount() when the proxies' listens were read
    int _dispatchDepth = 0;
    bool _flushing = false;

    bool Alive(int proxy, std::uint32_t generation) const {
        return proxy >= 0 && proxy < static_cast<int>(_proxies.size()) && _proxies[proxy].alive &&
               _proxies[proxy].generation == generation;
    }
    Rigidbody* FindBody(const Collider& collider) const;
    void Relink(int proxy);
    // Links the records of _pairs to their proxies, unless done since they last changed.
    void EnsureLinks();
    void RelinkSubtree(Transform& root);
    bool Unchanged(const Proxy& p) const;
    static unsigned ListensOf(const Proxy& p);
    void ReadListens(Proxy& p) {
        const unsigned listens = ListensOf(p);
        if (listens != p.listens) ++_listensVersion;
        p.listens = listens;
    }
    void RefreshProxy(int index);
    void RefreshChanged();
    void Queue(int proxy);
    void WatchTransform(int proxy);
    void UnwatchTransform(int proxy, bool transformAlive);
    void Drop(Collider& collider, bool transformAlive);
    static void TransformChanged(Transform& transform, int tag);
    void SortBodies();
    void ApplyRotations();
    void Unqueue(Rigidbody& body);
    std::vector<int> DetachBody(Rigidbody& body);
    void RebuildDynamicOrder();
    void RebuildStaticGrid();
    void BuildStaticGrid();
    // fn(place) for the place in _gridItems of every static item whose box overlaps `box`, each
    // once, in no particular order.
    template <class Fn>
    void QueryStatics(const Aabb& box, Fn&& fn) const;
    bool PatchTouchedStatics();
    void UpdateActiveLayers();
    bool Pairs(int layer) const { return (_activeLayers >> layer) & 1u; }
    bool PairAllowed(const Proxy& a, const Proxy& b) const;
    bool LayersPair(int a, int b) const { return (layerCollides[a] >> b) & 1u; }
    SpatialGrid::Item ItemOf(const Proxy& p, int id) const;
    Mover MoverOf(const Proxy& p, int index, int rank) const;
    void GatherMovers();
    // fn(item) for every static grid item overlapping the mover's box, as a grid query would.
    template <class Fn>
    void StaticNeighboursOf(const Mover& mover, Fn&& fn);
    void LayOutColumns();
    // The grid's items change from `before` to `after` (both by proxy): the lists they are in,
    // or come to be in, go stale.
    void ColumnsFollow(const std::vector<SpatialGrid::Item>& before,
                       const std::vector<SpatialGrid::Item>& after);
    void StaleColumnsOver(const Aabb& box);
    void PrepareColumns();  // before a step's detection
    // The column whose list serves `box`, built if stale; null when none does.
    const StaticColumns::Column* ColumnFor(const Aabb& box, int& index);
    void BuildColumn(int index);
    void RefreshMovers();
    // The contacts of one mover with its static neighbours and _moverCandidates, in key order,
    // written into `out` from `used` on (which it advances), growing `out` when full.
    void DetectMover(const Mover& self, PairRecords& out, std::size_t& used);
    void MoveBodies(float dt);
    // The smallest extent of the body's solid shapes, kept until one of them changes its size,
    // its trigger flag or its body.
    float SolidExtentOf(Rigidbody& body);
    static void ForgetExtent(Rigidbody* body);
    void PlaceBodyFrom(Rigidbody& body, const Vector3& start, const Vector3& stepPosition);
    void ResolveAgainstStatics(Rigidbody& body);
    void TranslateBody(Rigidbody& body, const Vector3& delta);
    void PlaceBody(Rigidbody& body, const Vector3& stepPosition);
    void PlaceBodyInline(Rigidbody& body, const Vector3& stepPosition);
    void GatherCorrection();
    void Detect();
    void Correct();
    void WriteBack();
    // Whether moving the body's transform would queue nothing: every watched transform of its
    // subtree holds only colliders of this body.
    bool QuietWriteBack(Rigidbody& body, Transform& transform);
    void BuildEvents();
    void Dispatch();
    // True while every quiet stay is known to send nothing.
    bool StaysQuiet() const;
    void DispatchEvent(Event e);
    void PrefetchEvent(std::size_t event, bool objects) const;
    void EndContactsOf(int proxy);
    void FlushPendingExits();
    // `listensA`/`listensB`: the sides' Proxy::listens, read at `_listenCount`.
    void Send(EventKind kind, bool trigger, Collider& a, Collider& b, Rigidbody* bodyA,
              Rigidbody* bodyB, const ContactResult* contact, unsigned listensA, unsigned listensB);
    void SendSide(EventKind kind, bool trigger, Collider& self, Collider& other,
                  Rigidbody* selfBody, Rigidbody* otherBody, const ContactResult* contact,
                  bool selfIsA);
    Collision& CollisionSlot();
    bool QueryAccepts(const Proxy& p, int layerMask, QueryTriggerInteraction q) const;
};

}  // namespace Engine::PhysicsDetail
