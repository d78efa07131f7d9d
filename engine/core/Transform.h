#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Engine {

enum class Space { World, Self };

// Position, rotation and scale in a parent-child hierarchy. World values are cached and
// recomputed lazily after any change up the chain.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& value);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    // A root's world values are its local ones exactly.
    Vector3 position() const {
        if (!_parent) return _localPosition;
        return _positionDirty ? ChildPosition() : _worldPosition;
    }
    void SetPosition(const Vector3& value);
    Quaternion rotation() const {
        if (!_parent) return _localRotation;
        return _rotationDirty ? ChildRotation() : _worldRotation;
    }
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return _parent; }
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local
    // values are kept and the world ones follow the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // A direct child by name, or a path "a/b/c".
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& other) const;

    // Advances whenever this transform's world placement changes (also through a parent).
    std::uint64_t changeStamp() const { return _dirty ? DirtyStamp() : _changeStamp; }
    // The stamp of the latest change anywhere: right after a transform changed, every
    // transform of its subtree reads it as its changeStamp().
    static std::uint64_t newestStamp() { return s_lastStamp; }
    // Advances whenever some transform leaves its parent or gets a new one.
    static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }

    // One watcher (the physics world) is told when a watched transform's world placement
    // changes (moved, re-parented, also through a parent) or its object's layer changes. The
    // tag is the watcher's own; -1: not watched.
    using ChangeHook = void (*)(Transform& transform, int tag);
    static void SetChangeHook(ChangeHook hook) { s_changeHook = hook; }
    static ChangeHook changeHook() { return s_changeHook; }
    // SetPosition as it runs with the change hook unset: no watcher is told, here or below.
    void SetPositionUntold(const Vector3& value);
    int watchTag() const { return _watchTag; }
    void SetWatchTag(int tag) {
        if (tag >= 0 && !_everWatched) CountWatched();
        _watchTag = tag;
    }
    // fn(t) for this transform and every descendant that is or was ever watched: every one
    // with a watch tag is among them.
    template <class Fn>
    void ForEachEverWatched(Fn&& fn) {
        if (_watchedInTree == 0) return;
        fn(*this);
        for (std::size_t i = 0; i < _watchedChildren.size(); ++i)
            _watchedChildren[i]->ForEachEverWatched(fn);
    }

protected:
    Transform(const Transform& other);
    // After SetParent has linked the new parent; kinds with parent-relative layout follow it.
    virtual void OnParentChanged(bool /*worldPositionStays*/) {}

private:
    friend class GameObject;
    friend class ObjectRegistry;

    static inline ChangeHook s_changeHook = nullptr;
    static inline std::uint64_t s_lastStamp = 1;
    static inline std::uint64_t s_hierarchyVersion = 1;

    // A move or a new scale leaves the world rotations of the subtree as they are; a turn or a
    // new parent does not.
    void MarkDirty(bool rotationToo = true);
    void MarkTree(std::uint64_t stamp, bool rotationToo);
    // MarkTree(stamp, false) with the change hook unset.
    void MarkMovedUntold(std::uint64_t stamp);
    void MarkMovedUntoldBelow(std::uint64_t stamp);  // the same, kept out of line
    // SetPositionUntold beyond its plain case.
    [[gnu::noinline]] void SetPositionUntoldGeneral(const Vector3& value);
    [[gnu::noinline]] void MarkWatchedChildrenUntold(std::size_t first, std::uint64_t stamp);
    // SetPosition's move under a clean identity chain, marked by `mark`; false elsewhere.
    template <class Mark>
    bool SetPositionUnderIdentityChain(const Vector3& value, Mark mark);
    // Dirty in all a move (or a turn) marks, and so is its whole subtree: with no watcher to
    // tell, a walk need not go into it.
    bool MarkedAlready(bool rotationToo) const {
        return _dirty && _positionDirty && (!rotationToo || _rotationDirty);
    }
    // A part of this transform's cached world values was just computed: the next move must
    // walk into it again (a watched one is walked into anyway).
    void Cleaned() const {
        if (_parent && _watchedInTree == 0)
            _parent->_childrenMoved = _parent->_childrenMarked = false;
    }
    // A moved ancestor's stamp, when newer than this one's (see MarkTree).
    std::uint64_t DirtyStamp() const;
    void CountWatched();
    void AddWatched(int count);
    void ListWatchedChildren();
    Vector3 ChildPosition() const;
    Quaternion ChildRotation() const;
    // Follows a change of the local rotation or scale.
    void UpdatePlain();
    void TellWatcher() {
        if (_watchTag >= 0 && s_changeHook) s_changeHook(*this, _watchTag);
    }
    void UpdateWorld() const;
    void RemoveChild(Transform* child);

    // What reading and moving a root reads and writes, together (a position, a change).
    Vector3 _localPosition = Vector3::zero;
    mutable bool _dirty = true;
    Transform* _parent = nullptr;
    mutable std::uint64_t _changeStamp = 1;
    int _watchTag = -1;
    // Transforms of this subtree (itself included) that were ever watched: a move need not
    // walk into a subtree that is dirty already and has none.
    int _watchedInTree = 0;
    bool _everWatched = false;
    std::vector<Transform*> _children;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale = Vector3::one;
    // The local rotation is (+0, +0, +0, 1) and the scale one: the inverse of this level of
    // the hierarchy is a plain translation.
    bool _plain = true;

    mutable Matrix4x4 _worldMatrix = Matrix4x4::identity;
    // Found with the matrix (valid while not dirty): this transform and every ancestor are plain
    // at a local position of (+0, +0, +0), so the world matrix is the identity exactly.
    mutable bool _identityChain = false;
    // Kept apart from the matrix: rotations and positions are read far more often than
    // matrices.
    mutable bool _rotationDirty = true;
    mutable Quaternion _worldRotation = Quaternion::identity;
    mutable bool _positionDirty = true;
    mutable Vector3 _worldPosition = Vector3::zero;
    // Every child without a watched transform below is dirty in its matrix and position: a move
    // need not look at them (see MarkTree). _childrenMarked: in its rotation too, so neither
    // need a turn.
    mutable bool _childrenMoved = false;
    mutable bool _childrenMarked = false;
    // The children with a watched transform below, in child order.
    std::vector<Transform*> _watchedChildren;
};

}  // namespace Engine
