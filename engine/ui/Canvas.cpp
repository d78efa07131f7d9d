/*
 * Keeps the list of enabled canvases, fits root canvases to the screen and walks their graphics in
 * drawing order. OnEnable and OnDisable maintain s_all, which the sorting, fitting and walking all
 * start from. ForEachGraphic sorts a copy by sortingOrder and descends each canvas with Visit,
 * which gathers the CanvasGroup state on the way down.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Calls fn for an object's own graphics before those of its children. The state is passed by
// value, so a group affects its own subtree and not its siblings.
void Visit(Transform& t, Canvas::Inherited state,
           const std::function<void(Graphic&, const Canvas::Inherited&)>& fn) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    // Groups first: they apply to every graphic of their object.
    for (const auto& c : go.components())
        if (auto* group = Detail::As<CanvasGroup>(c.get());
            group && group->IsAlive() && group->enabled()) {
            // Drops what came from above before this group's own values go in. Otherwise alphas
            // multiply: 0.5 inside 0.5 gives 0.25.
            if (group->ignoreParentGroups) state = {};
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
    for (const auto& c : go.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get());
            graphic && graphic->IsAlive() && graphic->enabled())
            fn(*graphic, state);
    // A canvas further down draws as a root of its own, in its own order.
    for (Transform* child : t.children())
        if (child->IsAlive() && !child->gameObject().GetComponent<Canvas>())
            Visit(*child, state, fn);
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(&transform());
}

std::vector<Canvas*> Canvas::InDrawingOrder() {
    // Sorting a copy leaves s_all in the order of enabling, and the stable sort keeps that order
    // between equal sortingOrder values. A canvas that is disabled and enabled again therefore
    // moves behind its equals.
    std::vector<Canvas*> out = s_all;
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    // A canvas inside another element keeps that element's layout.
    if (!rt || rt->parent()) return;
    const int w = Screen::width(), h = Screen::height();
    const auto* scaler = GetComponent<CanvasScaler>();
    const float scale =
        scaler ? scaler->ScaleFor(static_cast<float>(w), static_cast<float>(h)) : 1.0f;
    // Nothing is written while size and scale are unchanged, so this is cheap to call repeatedly.
    if (w == _fittedWidth && h == _fittedHeight && scale == _scale) return;
    _fittedWidth = w;
    _fittedHeight = h;
    _scale = scale;
    rt->SetLocalPosition({0.5f * static_cast<float>(w), 0.5f * static_cast<float>(h), 0.0f});
    rt->SetLocalScale({scale, scale, 1.0f});
    rt->SetLocalRotation(Quaternion::identity);
    rt->SetAnchors(Vector2::zero, Vector2::zero);
    rt->SetPivot({0.5f, 0.5f});
    // With both anchors at zero the size delta is the size itself. It is divided by the scale to
    // cancel the local scale: 1920 by 1080 at scale 1.5 gives 1280 by 720, centred at (960, 540).
    rt->SetSizeDelta({static_cast<float>(w) / scale, static_cast<float>(h) / scale});
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : s_all) canvas->FitToScreen();
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const Inherited&)>& fn) {
    // Each canvas starts from a fresh state, so a nested one takes nothing from groups above it.
    for (Canvas* canvas : InDrawingOrder()) Visit(canvas->transform(), {}, fn);
}

void Canvas::OnEnable() {
    if (!_registered) {
        s_all.push_back(this);
        _registered = true;
    }
    // No screen size matches -1, which forces a new fit after enabling.
    _fittedWidth = _fittedHeight = -1;
    FitToScreen();
}

void Canvas::OnDisable() {
    if (!_registered) return;
    // The flag guarantees that find succeeds; erasing at end() would be undefined behaviour.
    s_all.erase(std::find(s_all.begin(), s_all.end(), this));
    _registered = false;
}

Canvas* CreateCanvas(const char* name, int sortingOrder) {
    RectTransform* rt = RectTransform::Create(name);
    // The scaler goes on before the canvas, so that a fit run on enabling can already find it.
    rt->gameObject().AddComponent<CanvasScaler>();
    auto* canvas = rt->gameObject().AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->FitToScreen();
    return canvas;
}

}  // namespace Engine
