#pragma once

namespace Engine {
class Transform;
}

namespace Extensions {

class TransformExtensions {
public:
    // Detaches every direct child first, so a search of the parent right after the call no
    // longer finds them, then destroys it (at once, or at the end of the frame).
    static void DestroyAllChilds(Engine::Transform& transform, bool isImmediate = false);
};

}  // namespace Extensions
