#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
}

namespace Kit::Systems::PopoversSystem {

// A window over the match, shown and hidden by fading the canvas group on its object. The
// shown flag changes when a transition starts, not when it ends.
class GUIPopover : public Engine::Component {
public:
    bool IsShown() const { return _isShown; }

    // Completes at once; an animated fade deactivates the object 0.2 s later.
    virtual Engine::Task<> Hide(bool animated);
    // Completes when the popover is fully visible.
    virtual Engine::Task<> Show(bool animated);
    // Starts Show (a subclass's too) without waiting: a target for click bindings.
    void ShowAction(bool animated);

    Engine::CanvasGroup* canvasGroup() const { return _canvasGroup.Get(); }

    static constexpr float FadeDuration = 0.2f;

protected:
    // Looked up on the popover's own object when empty.
    Engine::CanvasGroup* EnsureCanvasGroup();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

private:
    bool _isShown = false;
    // A fade still running when the next transition starts is stopped where it stands.
    Engine::Tween _fade;
};

}  // namespace Kit::Systems::PopoversSystem
