/*
 * Turns the frame's touches and mouse into Source records, and drives one persistent
 * PointerEventData per pointer id with them. Update builds the records and hands them to Process,
 * which raycasts, sends enter and exit, then press, drag and release. Pointers with no record this
 * frame are released if still pressed, sent out of what they hovered, and dropped. Handlers are
 * found by walking up the parents and called through Execute, with the same data object, so what
 * one handler changes in it the next one sees.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

// The object, or its nearest ancestor, with an enabled component implementing H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return &t->gameObject();
    return nullptr;
}

// Calls every enabled H of the object; false when it has none.
template <class H, class Fn>
bool Execute(GameObject* go, Fn&& call) {
    // Objects that are null, destroyed or inactive are refused here, so callers can pass a stored
    // target without checking it first.
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    bool any = false;
    // Handlers may add components: walk a copy.
    std::vector<Component*> components;
    for (const auto& c : go->components()) components.push_back(c.get());
    for (Component* c : components)
        if (c->IsAlive() && c->isActiveAndEnabled())
            if (auto* handler = dynamic_cast<H*>(c)) {
                call(*handler);
                any = true;
            }
    return any;
}

// Returns the object that was found to have the handler, which Process keeps as the pressed
// object.
template <class H, class Fn>
GameObject* ExecuteHierarchy(GameObject* go, Fn&& call) {
    GameObject* target = GetEventHandler<H>(go);
    Execute<H>(target, call);
    return target;
}

std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> chain;
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        chain.push_back(&t->gameObject());
    return chain;
}

}  // namespace

// Copies the setting alone: the copy starts with no tracked pointers, so it does not inherit
// presses or hovers in progress, and it becomes current only through OnEnable.
EventSystem::EventSystem(const EventSystem& other)
    : Component(other), pixelDragThreshold(other.pixelDragThreshold) {}

EventSystem::~EventSystem() {
    if (s_current == this) s_current = nullptr;
}

void EventSystem::OnEnable() {
    s_current = this;
}

void EventSystem::OnDisable() {
    // Another system may have been enabled since and taken over; its claim is left alone.
    if (s_current == this) s_current = nullptr;
}

GameObject* EventSystem::RaycastFront(const Vector2& screenPoint) {
    // Canvases are fitted first, so that the rectangles are in pixels of the current screen when
    // the point is tested.
    Canvas::ForceUpdateCanvases();
    GameObject* front = nullptr;
    // The last hit in drawing order is the front-most.
    Canvas::ForEachGraphic([&](Graphic& graphic, const Canvas::Inherited& inherited) {
        if (graphic.raycastTarget && inherited.blocksRaycasts && graphic.Raycast(screenPoint))
            front = &graphic.gameObject();
    });
    return front;
}

bool EventSystem::IsPointerOverGameObject() const {
    // While there are touches the mouse position is not consulted; with none, the mouse decides.
    if (!Input::touches().empty()) {
        for (const Touch& t : Input::touches())
            if (RaycastFront(t.position)) return true;
        return false;
    }
    const Vector3 mouse = Input::mousePosition();
    return RaycastFront({mouse.x, mouse.y}) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) {
        const Vector3 mouse = Input::mousePosition();
        return RaycastFront({mouse.x, mouse.y}) != nullptr;
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return RaycastFront(t.position) != nullptr;
    // A finger id that is not among the current touches is over nothing.
    return false;
}

void EventSystem::Update() {
    std::vector<Source> sources;
    bool mouseFingerDown = false;
    for (const Touch& t : Input::touches()) {
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A canceled touch counts as ended too, and the last field then keeps its release from
        // clicking.
        sources.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, ended, !ended,
                           t.phase == TouchPhase::Canceled});
        mouseFingerDown = mouseFingerDown || t.fingerId == Input::kMouseFingerId;
    }
    const Vector3 mouse = Input::mousePosition();
    if (Input::simulateTouchWithMouse()) {
        // With no touch from the mouse this frame, a source without press or release keeps hover
        // going under the same id.
        if (!mouseFingerDown)
            sources.push_back({Input::kMouseFingerId, {mouse.x, mouse.y}, false, false, false});
    } else {
        sources.push_back({-1,
                           {mouse.x, mouse.y},
                           Input::GetMouseButtonDown(0),
                           Input::GetMouseButtonUp(0),
                           Input::GetMouseButton(0)});
    }

    for (const Source& source : sources) {
        auto [it, added] = _pointers.try_emplace(source.id);
        PointerEventData& data = it->second;
        if (added) {
            // Starting at the source's own position makes the first delta zero instead of a jump
            // from the origin.
            data.pointerId = source.id;
            data.position = source.position;
        }
        Process(data, source);
    }
    // Pointers gone without a release (a touch that ended last frame) leave what they hovered.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        const bool seen = std::any_of(sources.begin(), sources.end(),
                                      [&](const Source& s) { return s.id == it->first; });
        if (seen) {
            ++it;
            continue;
        }
        // No hit and no click: the handlers hear up and, if dragging, the end of the drag, so they
        // are not left in a pressed state.
        if (it->second.pressed) Release(it->second, nullptr, false);
        EnterAndExit(it->second, nullptr);
        it = _pointers.erase(it);
    }
}

void EventSystem::Process(PointerEventData& data, const Source& source) {
    // The delta needs the old position, so it is taken before the position is overwritten.
    data.delta = source.position - data.position;
    data.position = source.position;
    GameObject* hit = RaycastFront(source.position);
    data.pointerCurrentRaycast = hit;
    // A touch that began and ended between two frames is a press and a release.
    const bool down = source.down || (source.up && !data.pressed);

    // Hover changes before the press, so an object hears enter before down when both fall in one
    // frame.
    EnterAndExit(data, hit);
    if (down) {
        data.pressed = true;
        data.eligibleForClick = true;
        data.dragging = false;
        // Movement up to the press belongs to hovering and must not reach OnDrag.
        data.delta = Vector2::zero;
        data.pressPosition = source.position;
        GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
            hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // Without a down handler, the nearest click handler becomes the pressed object, so a
        // component that hears clicks alone still works.
        if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
        data.pointerPress = press;
        data.rawPointerPress = hit;
        data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    }

    if (data.pressed && data.pointerDrag) {
        GameObject* drag = data.pointerDrag.Get();
        // The distance is measured from the press point, not from the last frame, so slow movement
        // adds up. With the default 10, a press at (100, 100) starts dragging at (106, 108),
        // exactly 10 away. OnBeginDrag runs while dragging is still false.
        if (!data.dragging &&
            Vector2::Distance(data.pressPosition, data.position) >= pixelDragThreshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
        // OnDrag can follow OnBeginDrag in the same frame; a pointer held still sends nothing. If
        // the pressed object is also the dragged one, it keeps its press and stays eligible for a
        // click.
        if (data.dragging && data.delta.sqrMagnitude() > 0.0f) {
            // A drag taken by another object ends the press: no click.
            if (data.pointerPress.Get() != drag) {
                Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                data.eligibleForClick = false;
                data.pointerPress = nullptr;
                data.rawPointerPress = nullptr;
            }
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
        }
    }

    if (source.up) {
        // Uses the hit found at the start of Process, before the handlers of this frame ran.
        Release(data, hit, !source.canceled);
        // A lifted finger hovers nothing; the mouse standing in for it still does.
        const bool mouse = source.id == -1 ||
                           (Input::simulateTouchWithMouse() && source.id == Input::kMouseFingerId);
        if (!mouse) EnterAndExit(data, nullptr);
    }
}

void EventSystem::Release(PointerEventData& data, GameObject* hit, bool mayClick) {
    GameObject* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click handler is looked up again from what is under the pointer now: releasing on
    // another child of the pressed button still clicks, releasing outside it does not. The test of
    // press keeps two nulls from matching.
    if (press && mayClick && data.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared last, so the up, click and end-drag handlers still see the state of the press they
    // finish.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

// Exit to the old hovered chain below the common ancestor (deepest first), enter to the new
// one (deepest first), as the original engine orders them.
void EventSystem::EnterAndExit(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.Get();
    if (old == target) return;
    // The chains hold all ancestors, so unlike down or click, enter and exit reach each of them
    // that has a handler. Moving from button A to button B in one panel sends exit to A and enter
    // to B; the panel, being in both chains, hears nothing.
    const std::vector<GameObject*> oldChain = Chain(old), newChain = Chain(target);
    auto inChain = [](const std::vector<GameObject*>& chain, GameObject* go) {
        return std::find(chain.begin(), chain.end(), go) != chain.end();
    };
    for (GameObject* go : oldChain) {
        if (inChain(newChain, go)) break;
        Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    // Set between the two loops: exit handlers still read the old object, enter handlers the new
    // one.
    data.pointerEnter = target;
    for (GameObject* go : newChain) {
        if (inChain(oldChain, go)) break;
        Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

}  // namespace Engine
