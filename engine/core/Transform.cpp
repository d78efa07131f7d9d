#include "engine/core/Transform.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"

namespace Engine {

namespace {
Vector3 Divide(const Vector3& a, const Vector3& b) {
    auto safe = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

// (0, 0, 0, 1) with positive zeros: most transforms of a hierarchy are not turned.
bool IsIdentity(const Quaternion& q) {
    return std::bit_cast<std::uint32_t>(q.x) == 0u && std::bit_cast<std::uint32_t>(q.y) == 0u &&
           std::bit_cast<std::uint32_t>(q.z) == 0u && q.w == 1.0f;
}

bool IsOne(const Vector3& v) {
    return v.x == 1.0f && v.y == 1.0f && v.z == 1.0f;
}

// What Quaternion::Inverse(identity) * v computes, step for step: its coefficients are 1 and
// +0, and a +0 times a negative number keeps the sum's sign of zero as there.
Vector3 IdentityRotate(const Vector3& v) {
    return {(v.x + 0.0f * v.y) + 0.0f * v.z, (0.0f * v.x + v.y) + 0.0f * v.z,
            (0.0f * v.x + 0.0f * v.y) + v.z};
}

bool IsZeroBits(const Vector3& v) {
    return std::bit_cast<std::uint32_t>(v.x) == 0u && std::bit_cast<std::uint32_t>(v.y) == 0u &&
           std::bit_cast<std::uint32_t>(v.z) == 0u;
}

// Every part is +0 or a normal float: x + (+-0) is x itself, also where subnormals would be
// flushed.
bool NormalOrZero(const Vector3& v) {
    auto ok = [](float f) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
        const std::uint32_t exponent = bits & 0x7f800000u;
        return bits == 0u || exponent - 0x00800000u < 0x7f000000u;
    };
    return ok(v.x) & ok(v.y) & ok(v.z);
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 InverseRotate(const Quaternion& rotation, const Vector3& v) {
    if (!IsIdentity(rotation)) return Quaternion::Inverse(rotation) * v;
    return IdentityRotate(v);
}

// The full product with an identity factor, sum for sum: each entry is the other factor's entry
// with zero products added, which leave a finite value as it is unless it is a zero. A sum of
// zeros is -0 only when every term is (in any order), so a zero entry comes out -0 only when
// every entry of its row (identity on the right) or column (on the left) is negative or -0. A
// product of 0 with a value that is not finite is NaN: such a matrix takes the full product
// (false).
#if defined(__SSE2__)
// The matrix is its four columns, 16 floats in a row.
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));

bool TimesIdentity(const Matrix4x4& m, Matrix4x4& out) {
    float in[16];
    std::memcpy(in, &m, sizeof in);
    const __m128 zero = _mm_setzero_ps();
    __m128 columns[4];
    for (int c = 0; c < 4; ++c) columns[c] = _mm_loadu_ps(in + 4 * c);
    // Lane r: row r's sum of zero products.
    const __m128 zeros = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(columns[0], zero), _mm_mul_ps(columns[1], zero)),
                   _mm_mul_ps(columns[2], zero)),
        _mm_mul_ps(columns[3], zero));
    if (_mm_movemask_ps(_mm_cmpunord_ps(zeros, zeros)) != 0) return false;
    float to[16];
    for (int c = 0; c < 4; ++c) _mm_storeu_ps(to + 4 * c, _mm_add_ps(columns[c], zeros));
    std::memcpy(&out, to, sizeof to);
    return true;
}

bool IdentityTimes(const Matrix4x4& m, Matrix4x4& out) {
    float in[16];
    std::memcpy(in, &m, sizeof in);
    const __m128 zero = _mm_setzero_ps();
    __m128 columns[4], zeros[4];
    __m128 unordered = zero;
    for (int c = 0; c < 4; ++c) {
        columns[c] = _mm_loadu_ps(in + 4 * c);
        // Every lane: column c's sum of zero products.
        __m128 z = _mm_mul_ps(columns[c], zero);
        z = _mm_add_ps(z, _mm_shuffle_ps(z, z, _MM_SHUFFLE(2, 3, 0, 1)));
        zeros[c] = _mm_add_ps(z, _mm_shuffle_ps(z, z, _MM_SHUFFLE(1, 0, 3, 2)));
        unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(zeros[c], zeros[c]));
    }
    if (_mm_movemask_ps(unordered) != 0) return false;
    float to[16];
    for (int c = 0; c < 4; ++c) _mm_storeu_ps(to + 4 * c, _mm_add_ps(columns[c], zeros[c]));
    std::memcpy(&out, to, sizeof to);
    return true;
}
#else
bool TimesIdentity(const Matrix4x4& m, Matrix4x4& out) {
    float zeros[4];
    for (int row = 0; row < 4; ++row)
        zeros[row] = ((m(row, 0) * 0.0f + m(row, 1) * 0.0f) + m(row, 2) * 0.0f) + m(row, 3) * 0.0f;
    for (float z : zeros)
        if (z != z) return false;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) out(row, column) = m(row, column) + zeros[row];
    return true;
}

bool IdentityTimes(const Matrix4x4& m, Matrix4x4& out) {
    float zeros[4];
    for (int column = 0; column < 4; ++column)
        zeros[column] = ((m(0, column) * 0.0f + m(1, column) * 0.0f) + m(2, column) * 0.0f) +
                        m(3, column) * 0.0f;
    for (float z : zeros)
        if (z != z) return false;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) out(row, column) = m(row, column) + zeros[column];
    return true;
}
#endif
}  // namespace

Transform::~Transform() = default;

// The copier links parent and children itself.
Transform::Transform(const Transform& other)
    : Component(other),
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale),
      _plain(other._plain) {}

void Transform::UpdatePlain() {
    _plain = IsIdentity(_localRotation) && IsOne(_localScale);
}

void Transform::MarkDirty(bool rotationToo) {
    MarkTree(++s_lastStamp, rotationToo);
}

// A dirty transform's descendants are all dirty, and dirty in their cached positions (a
// transform's matrix and position are cleaned only after its parents' matrices; a rotation
// only after its parents' rotations), so a child already dirty in what this walk marks, with no
// watched transform below, needs nothing: its changeStamp() reads the newer stamp of the dirty
// ancestor this walk marked. Once every such child is so, _childrenMoved (_childrenMarked for a
// turn) leaves only the watched children to walk until a child computes a cached value
// (Cleaned) or a child is added.
void Transform::MarkTree(std::uint64_t stamp, bool rotationToo) {
    _dirty = true;
    _positionDirty = true;
    if (rotationToo) _rotationDirty = true;
    _changeStamp = stamp;
    TellWatcher();
    if (rotationToo ? _childrenMarked : _childrenMoved) {
        for (std::size_t i = 0; i < _watchedChildren.size(); ++i) {
            Transform* child = _watchedChildren[i];
            if (!s_changeHook && child->MarkedAlready(rotationToo)) continue;
            child->MarkTree(stamp, rotationToo);
        }
        return;
    }
    _childrenMoved = true;
    if (rotationToo) _childrenMarked = true;
    for (Transform* child : _children) {
        if (child->_watchedInTree > 0) {
            if (!s_changeHook && child->MarkedAlready(rotationToo)) continue;
            child->MarkTree(stamp, rotationToo);
            continue;
        }
        if (!child->_dirty || !child->_positionDirty || (rotationToo && !child->_rotationDirty))
            child->MarkTree(stamp, rotationToo);
        if (!child->_rotationDirty) _childrenMarked = false;
    }
}

inline void Transform::MarkMovedUntold(std::uint64_t stamp) {
    if (!_childrenMoved) [[unlikely]] {
        const ChangeHook hook = s_changeHook;
        s_changeHook = nullptr;
        MarkTree(stamp, false);
        s_changeHook = hook;
        return;
    }
    // MarkTree's walk of the watched children alone; with no hook a watcher is not told.
    _dirty = true;
    _positionDirty = true;
    _changeStamp = stamp;
    for (std::size_t i = 0; i < _watchedChildren.size(); ++i) {
        Transform* child = _watchedChildren[i];
        if (!child->MarkedAlready(false)) [[unlikely]]
            child->MarkMovedUntoldBelow(stamp);
    }
}

void Transform::MarkMovedUntoldBelow(std::uint64_t stamp) {
    MarkMovedUntold(stamp);
}

std::uint64_t Transform::DirtyStamp() const {
    std::uint64_t stamp = _changeStamp;
    for (const Transform* t = _parent; t; t = t->_parent) {
        stamp = std::max(stamp, t->_changeStamp);
        if (!t->_dirty) break;
    }
    return stamp;
}

void Transform::CountWatched() {
    _everWatched = true;
    AddWatched(1);
}

void Transform::AddWatched(int count) {
    for (Transform* t = this; t; t = t->_parent) {
        const bool was = t->_watchedInTree > 0;
        t->_watchedInTree += count;
        if (t->_parent && was != (t->_watchedInTree > 0)) t->_parent->ListWatchedChildren();
    }
}

void Transform::ListWatchedChildren() {
    _childrenMoved = _childrenMarked = false;
    _watchedChildren.clear();
    for (Transform* child : _children)
        if (child->_watchedInTree > 0) _watchedChildren.push_back(child);
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    const bool identityLocal = _plain && IsZeroBits(_localPosition);
    if (!_parent) {
        _worldMatrix = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    } else {
        const Matrix4x4& above = _parent->localToWorldMatrix();
        // A plain level at +0 has the identity as its TRS exactly; an identity chain above has
        // the identity as its world matrix.
        if (!(identityLocal && TimesIdentity(above, _worldMatrix))) {
            const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
            if (!(_parent->_identityChain && IdentityTimes(local, _worldMatrix)))
                _worldMatrix = above * local;
        }
    }
    _identityChain = identityLocal && (!_parent || _parent->_identityChain);
    // The stamp it read while dirty stays.
    _changeStamp = DirtyStamp();
    _dirty = false;
    Cleaned();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _worldMatrix;
}

void Transform::SetLocalPosition(const Vector3& value) {
    _localPosition = value;
    MarkDirty(false);
}

void Transform::SetLocalRotation(const Quaternion& value) {
    _localRotation = value.normalized();
    UpdatePlain();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    _localScale = value;
    UpdatePlain();
    MarkDirty(false);
}

Vector3 Transform::ChildPosition() const {
    // Moved since the last matrix: the parent's matrix times the local position is the world
    // matrix's last column, sum for sum, without building the rest of it.
    if (_dirty) {
        const Matrix4x4& parent = _parent->localToWorldMatrix();
        // The identity's ((1 * x + 0 * y) + 0 * z) + 0: x itself, but a zero comes out +0.
        if (_parent->_identityChain && IsFinite(_localPosition))
            _worldPosition = {_localPosition.x + 0.0f, _localPosition.y + 0.0f,
                              _localPosition.z + 0.0f};
        else
            _worldPosition = parent.MultiplyPoint3x4(_localPosition);
    } else {
        _worldPosition = {_worldMatrix.m03, _worldMatrix.m13, _worldMatrix.m23};
    }
    _positionDirty = false;
    Cleaned();
    return _worldPosition;
}

// InverseTransformPoint's identity chain; the world position is what ChildPosition would read
// back under that parent, kept now as a mover reads it next anyway. `mark` marks the move with
// a new stamp.
template <class Mark>
inline bool Transform::SetPositionUnderIdentityChain(const Vector3& value, Mark mark) {
    if (!(_parent && !_parent->_dirty && _parent->_identityChain && IsFinite(value))) return false;
    _localPosition = IdentityRotate(value);
    mark(++s_lastStamp);
    _worldPosition = {_localPosition.x + 0.0f, _localPosition.y + 0.0f, _localPosition.z + 0.0f};
    _positionDirty = false;
    Cleaned();
    return true;
}

void Transform::SetPosition(const Vector3& value) {
    if (SetPositionUnderIdentityChain(value,
                                      [this](std::uint64_t stamp) { MarkTree(stamp, false); }))
        return;
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(value) : value);
}

void Transform::SetPositionUntold(const Vector3& value) {
    // A body's write-back, most of all: under a clean identity chain, with the children marked
    // already, a value whose parts are 0 or normal floats (finite, no -0, no subnormal) is its
    // own identity rotation and read-back sum, so it is taken as it is.
    if (_parent && !_parent->_dirty && _parent->_identityChain && _childrenMoved &&
        NormalOrZero(value)) [[likely]] {
        const std::uint64_t stamp = ++s_lastStamp;
        _localPosition = value;
        _worldPosition = value;
        _dirty = true;
        _positionDirty = false;
        _changeStamp = stamp;
        Cleaned();
        for (std::size_t i = 0; i < _watchedChildren.size(); ++i)
            if (!_watchedChildren[i]->MarkedAlready(false)) [[unlikely]]
                return MarkWatchedChildrenUntold(i, stamp);
        return;
    }
    SetPositionUntoldGeneral(value);
}

// MarkMovedUntold's walk of the watched children, from `first` on.
void Transform::MarkWatchedChildrenUntold(std::size_t first, std::uint64_t stamp) {
    for (std::size_t i = first; i < _watchedChildren.size(); ++i) {
        Transform* child = _watchedChildren[i];
        if (!child->MarkedAlready(false)) child->MarkMovedUntoldBelow(stamp);
    }
}

void Transform::SetPositionUntoldGeneral(const Vector3& value) {
    if (SetPositionUnderIdentityChain(value,
                                      [this](std::uint64_t stamp) { MarkMovedUntold(stamp); }))
        return;
    const ChangeHook hook = s_changeHook;
    s_changeHook = nullptr;
    SetPosition(value);
    s_changeHook = hook;
}

Quaternion Transform::ChildRotation() const {
    if (_rotationDirty) {
        _worldRotation = _parent->rotation() * _localRotation;
        _rotationDirty = false;
        if (_watchedInTree == 0) _parent->_childrenMarked = false;
    }
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& value) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    return Vector3::Scale(_parent->lossyScale(), _localScale);
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Every level of an identity chain takes off +0 (no change to a finite value) and rotates
    // by the identity, which gives the same value again when applied to its own result.
    if (!_dirty && _identityChain && IsFinite(point)) return IdentityRotate(point);
    // Inverse of T*R*S, walked through the parents to avoid a general matrix inverse.
    Vector3 local = _parent ? _parent->InverseTransformPoint(point) : point;
    if (_plain) return IdentityRotate(local - _localPosition);
    local = InverseRotate(_localRotation, local - _localPosition);
    // x / 1 is x, bit for bit.
    return IsOne(_localScale) ? local : Divide(local, _localScale);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    Vector3 local = _parent ? _parent->InverseTransformVector(vector) : vector;
    return Divide(Quaternion::Inverse(_localRotation) * local, _localScale);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + translation);
    } else {
        SetPosition(position() + TransformDirection(translation));
    }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * delta);
    } else {
        Quaternion world = rotation();
        SetRotation(world * (Quaternion::Inverse(world) * delta * world));
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Debug::LogError("Transform::SetParent: a transform cannot become a child of itself");
        return;
    }
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (_parent) _parent->RemoveChild(this);
    _parent = parent;
    ++s_hierarchyVersion;
    if (_parent) {
        _parent->_children.push_back(this);
        _parent->_childrenMoved = _parent->_childrenMarked = false;
        if (_watchedInTree > 0) {
            _parent->ListWatchedChildren();
            _parent->AddWatched(_watchedInTree);
        }
    }

    if (worldPositionStays) {
        if (_parent) {
            _localPosition = _parent->InverseTransformPoint(worldPos);
            _localRotation = (Quaternion::Inverse(_parent->rotation()) * worldRot).normalized();
            _localScale = Divide(worldScale, _parent->lossyScale());
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
        UpdatePlain();
    }
    MarkDirty();
    OnParentChanged(worldPositionStays);

    GameObject& go = gameObject();
    auto& registry = ObjectRegistry::Instance();
    Scene* scene = _parent ? _parent->gameObject().scene() : go.scene();
    if (scene != go.scene()) registry.SetScene(go, scene);
    registry.RefreshActive(go, !_parent || _parent->gameObject().activeInHierarchy());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError(
            fmt::format("Transform child out of bounds: {} of {}", index, childCount()));
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    if (_watchedInTree > 0) _parent->ListWatchedChildren();
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

void Transform::DetachChildren() {
    auto children = _children;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* child : _children) {
        if (!child->IsAlive() || child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    ++s_hierarchyVersion;
    if (child->_watchedInTree > 0) {
        ListWatchedChildren();
        AddWatched(-child->_watchedInTree);
    }
}

}  // namespace Engine
