#pragma once

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "game/Data/GameResources.h"

namespace GameGUI {

// A draggable build button of the HUD. This issue keeps its price and states; the press and
// its animation come with the build-buttons issue.
class GUIBuildButton : public Engine::Component {
public:
    Engine::Event<GUIBuildButton*> onDragStarted;

    void SetPrice(const Data::GameResources& price);
    void SetIsActive(bool isActive);
    void SetDragActive(bool value);
    // The drag block: while set, a press starts nothing.
    void SetCanDragBlocked(bool blocked) { _isCanDrag = blocked; }

    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool value) { _isSelected = value; }
    bool IsActive() const { return _isActive; }
    bool IsDragBlocked() const { return _isCanDrag; }
    bool IsDragging() const { return _isDragging; }
    const Data::GameResources& Price() const { return _price; }

private:
    Data::GameResources _price;
    bool _isSelected = false;
    bool _isActive = false;
    bool _isCanDrag = true;  // true means blocked
    bool _isDragging = false;
};

}  // namespace GameGUI
