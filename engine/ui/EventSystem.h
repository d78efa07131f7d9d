#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class GameObject;

// Routes the pointers of Engine::Input to the interface, once per frame in Update: each
// pointer hits the front-most raycast target under it (the last drawn; canvas groups that do
// not block raycasts let it through), and the handlers of that object or its nearest ancestor
// that has them hear down, up, click (down and up on the same handler), enter, exit and the
// drag events. Touches are pointers by finger id; the mouse is the first finger while it stands
// in for touches (hovering between presses), else pointer -1.
class EventSystem final : public Component {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

    // Pixels a pressed pointer moves before a drag begins.
    float pixelDragThreshold = 10.0f;

    // The enabled event system of the scene (the last one enabled).
    static EventSystem* current() { return s_current; }

    // Whether the pointer (any, when no id is given) is over a raycast target of the interface.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // The front-most raycast target under a screen point, or null.
    static GameObject* RaycastFront(const Vector2& screenPoint);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Source {
        int id;
        Vector2 position;
        bool down, up, held;
        bool canceled = false;  // lost to the system: a release without a click
    };

    void Process(PointerEventData& data, const Source& source);
    void EnterAndExit(PointerEventData& data, GameObject* target);
    void Release(PointerEventData& data, GameObject* hit, bool mayClick);

    static inline EventSystem* s_current = nullptr;
    std::map<int, PointerEventData> _pointers;
};

}  // namespace Engine
