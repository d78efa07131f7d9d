#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Graphic;
class RectTransform;

// A screen-space overlay: the root of an interface tree, drawn over the 3D scene. Its
// rectangle covers the screen: it sits at the screen's centre, scaled by its CanvasScaler, so
// that the world positions of the elements below it are screen pixels (y up from the
// bottom-left). Canvases draw in increasing sortingOrder, each in hierarchy order.
class Canvas final : public Component {
public:
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const { return _scale; }
    RectTransform* rectTransform() const;

    // Enabled canvases on active objects, in creation order.
    static const std::vector<Canvas*>& All() { return s_all; }
    // The same, in drawing order (sortingOrder, then creation).
    static std::vector<Canvas*> InDrawingOrder();

    // Fits every canvas to the current screen; cheap when nothing changed.
    static void ForceUpdateCanvases();
    void FitToScreen();

    // What the canvas groups above a graphic allow.
    struct Inherited {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // Every enabled graphic of the canvases in drawing order, with what its groups allow;
    // inactive objects and their children are skipped.
    static void ForEachGraphic(const std::function<void(Graphic&, const Inherited&)>& fn);

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Canvas*> s_all;
    float _scale = 1.0f;
    int _fittedWidth = -1;
    int _fittedHeight = -1;
    bool _registered = false;
};

// A new overlay canvas with a scaler for the reference resolution: the root to build under.
Canvas* CreateCanvas(const char* name, int sortingOrder = 0);

}  // namespace Engine
