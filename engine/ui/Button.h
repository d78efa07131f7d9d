#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other);
    ~Button() override;

    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine
