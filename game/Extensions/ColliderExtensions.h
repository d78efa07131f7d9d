#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/Extensions/BoxDirection.h"

namespace Engine {
class Collider;
}

namespace Extensions {

class ColliderExtensions {
public:
    // Unit-length world normal of the face of `collider` that `point` lies on, or zero when no
    // face is found. At a vertical box edge an x face listed in `availableDirections` wins when
    // `dirVector` moves against it.
    static Engine::Vector3 NormalAtPoint(const Engine::Collider& collider,
                                         const Engine::Vector3& dirVector,
                                         const Engine::Vector3& point,
                                         const std::vector<BoxDirection>& availableDirections);
};

}  // namespace Extensions
