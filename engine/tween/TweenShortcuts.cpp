/*
 * Builds the ready-made tweens of a transform's position, rotation and scale, plus one for a
 * colour. The transform functions go through OnTransform, the single-axis ones by way of OnAxis,
 * which wraps a read and a write function into a getter and setter for Tweens::To. The transform
 * is held through a Ref that is looked up again at every read and write, and the tween is tied to
 * it as both target and link.
 */
#include "engine/tween/TweenShortcuts.h"

#include <utility>

namespace Engine {

namespace {

// Reads and writes a value of type T through a Ref, so that a destroyed transform is never
// touched; `extra` passes on options such as the rotate mode.
template <class T, class Get, class Set, class End, class... Extra>
Tween OnTransform(Transform& transform, const End& endValue, float duration, Get get, Set set,
                  Extra... extra) {
    // Both lambdas copy this Ref; neither keeps the raw reference, which could dangle while the
    // tween is still alive.
    Ref<Transform> ref(&transform);
    // The end value and the extra arguments pick the overload: a Vector3 end with a RotateMode
    // reaches the Euler version, a Quaternion end the spherical one. T is given separately because
    // the type read and written can differ from the type of the end value.
    Tween tween = Tweens::To(
        [ref, get]() {
            Transform* t = ref.Get();
            // The empty value has no effect on the transform, since the setter below writes
            // nothing once it is gone.
            return t ? get(*t) : T{};
        },
        [ref, set](T value) {
            if (Transform* t = ref.Get()) set(*t, value);
        },
        endValue, duration, extra...);
    // The target is a plain address that Tweens::Kill compares; the link is what ties the tween to
    // the transform's lifetime.
    tween.SetTarget(&transform).SetLink(transform);
    return tween;
}

// These small wrappers give the accessors one plain signature, which OnAxis needs to take them as
// template arguments.
Vector3 Position(const Transform& t) {
    return t.position();
}
void SetPosition(Transform& t, Vector3 v) {
    t.SetPosition(v);
}
Vector3 LocalPosition(const Transform& t) {
    return t.localPosition();
}
void SetLocalPosition(Transform& t, Vector3 v) {
    t.SetLocalPosition(v);
}
Quaternion Rotation(const Transform& t) {
    return t.rotation();
}
void SetRotation(Transform& t, Quaternion q) {
    t.SetRotation(q);
}
Quaternion LocalRotation(const Transform& t) {
    return t.localRotation();
}
void SetLocalRotation(Transform& t, Quaternion q) {
    t.SetLocalRotation(q);
}

// One axis of a position; the other two follow whatever the position is at each step.
template <Vector3 (*Read)(const Transform&), void (*Write)(Transform&, Vector3)>
Tween OnAxis(Transform& transform, int axis, float endValue, float duration) {
    // Read and Write are fixed at compile time, so the lambdas have just the axis index to
    // capture: 0 for x, 1 for y, 2 for z.
    return OnTransform<float>(
        transform, endValue, duration, [axis](const Transform& t) { return Read(t)[axis]; },
        [axis](Transform& t, float value) {
            // Reads the whole vector afresh and replaces one component, so an x tween and a y
            // tween can run on the same transform without undoing each other's steps.
            Vector3 v = Read(t);
            v[axis] = value;
            Write(t, v);
        });
}

}  // namespace

Tween DOMove(Transform& transform, const Vector3& endValue, float duration) {
    return OnTransform<Vector3>(transform, endValue, duration, Position, SetPosition);
}
Tween DOMoveX(Transform& transform, float endValue, float duration) {
    return OnAxis<Position, SetPosition>(transform, 0, endValue, duration);
}
Tween DOMoveY(Transform& transform, float endValue, float duration) {
    return OnAxis<Position, SetPosition>(transform, 1, endValue, duration);
}
Tween DOMoveZ(Transform& transform, float endValue, float duration) {
    return OnAxis<Position, SetPosition>(transform, 2, endValue, duration);
}

Tween DOLocalMove(Transform& transform, const Vector3& endValue, float duration) {
    return OnTransform<Vector3>(transform, endValue, duration, LocalPosition, SetLocalPosition);
}
Tween DOLocalMoveX(Transform& transform, float endValue, float duration) {
    return OnAxis<LocalPosition, SetLocalPosition>(transform, 0, endValue, duration);
}
Tween DOLocalMoveY(Transform& transform, float endValue, float duration) {
    return OnAxis<LocalPosition, SetLocalPosition>(transform, 1, endValue, duration);
}
Tween DOLocalMoveZ(Transform& transform, float endValue, float duration) {
    return OnAxis<LocalPosition, SetLocalPosition>(transform, 2, endValue, duration);
}

Tween DORotate(Transform& transform, const Vector3& endValue, float duration, RotateMode mode) {
    // The end value stays in Euler angles although the transform is read and written as a
    // quaternion; the mode decides how those angles are turned through.
    return OnTransform<Quaternion>(transform, endValue, duration, Rotation, SetRotation, mode);
}
Tween DOLocalRotate(Transform& transform, const Vector3& endValue, float duration,
                    RotateMode mode) {
    return OnTransform<Quaternion>(transform, endValue, duration, LocalRotation, SetLocalRotation,
                                   mode);
}

Tween DORotateQuaternion(Transform& transform, const Quaternion& endValue, float duration) {
    // Without a mode and with a quaternion end, this goes along the sphere instead of through
    // angles.
    return OnTransform<Quaternion>(transform, endValue, duration, Rotation, SetRotation);
}
Tween DOLocalRotateQuaternion(Transform& transform, const Quaternion& endValue, float duration) {
    return OnTransform<Quaternion>(transform, endValue, duration, LocalRotation, SetLocalRotation);
}

Tween DOScale(Transform& transform, const Vector3& endValue, float duration) {
    return OnTransform<Vector3>(
        transform, endValue, duration, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}
Tween DOScale(Transform& transform, float endValue, float duration) {
    // Uniform scale: an end of 2 tweens x, y and z to 2, each from its own start.
    return DOScale(transform, Vector3(endValue, endValue, endValue), duration);
}

Tween DOColor(std::function<Color()> getter, std::function<void(Color)> setter,
              const Color& endValue, float duration) {
    // Sets neither target nor link, unlike the transform shortcuts. The caller adds them to the
    // returned tween if it is to be found by target or end with an object, and whatever the two
    // functions capture must outlive the tween.
    return Tweens::To(std::move(getter), std::move(setter), endValue, duration);
}

}  // namespace Engine
