#pragma once

#include <functional>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Engine {

// Tweens of a Transform, with the transform as their target (Tweens::Kill(&transform)). Each
// stops quietly once the transform is destroyed.
Tween DOMove(Transform& transform, const Vector3& endValue, float duration);
Tween DOMoveX(Transform& transform, float endValue, float duration);
Tween DOMoveY(Transform& transform, float endValue, float duration);
Tween DOMoveZ(Transform& transform, float endValue, float duration);
Tween DOLocalMove(Transform& transform, const Vector3& endValue, float duration);
Tween DOLocalMoveX(Transform& transform, float endValue, float duration);
Tween DOLocalMoveY(Transform& transform, float endValue, float duration);
Tween DOLocalMoveZ(Transform& transform, float endValue, float duration);
Tween DORotate(Transform& transform, const Vector3& endValue, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& transform, const Vector3& endValue, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform& transform, const Quaternion& endValue, float duration);
Tween DOLocalRotateQuaternion(Transform& transform, const Quaternion& endValue, float duration);
Tween DOScale(Transform& transform, const Vector3& endValue, float duration);
Tween DOScale(Transform& transform, float endValue, float duration);

// A colour through any getter and setter, for shortcuts of components that hold one.
Tween DOColor(std::function<Color()> getter, std::function<void(Color)> setter,
              const Color& endValue, float duration);

}  // namespace Engine
