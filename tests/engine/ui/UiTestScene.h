/*
 * Gives interface tests a clean portrait screen, reset input and one canvas, and clears them away
 * again after each test. A derived fixture that overrides SetUp or TearDown has to call the ones
 * here, since root() and the elements placed under it depend on the canvas made in SetUp.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UiTest {

// A screen of the reference resolution (canvas units are pixels) with one canvas.
class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetResolution(1080, 1920);
        Engine::Input::Reset();
        canvas = Engine::CreateCanvas("Canvas");
    }
    // Objects are destroyed while screen and input still have the test's state; those two are
    // reset afterwards. `canvas` must not be used after this.
    void TearDown() override {
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Input::Reset();
        Engine::Screen::Reset();
    }

    // Dereferences `canvas`, so it may be called only between SetUp and TearDown.
    Engine::RectTransform& root() const { return *canvas->rectTransform(); }

    // An element with fixed size, anchored at the parent's centre, at `position` from it.
    static Engine::RectTransform* Box(const char* name, Engine::Transform* parent,
                                      const Engine::Vector2& position,
                                      const Engine::Vector2& size) {
        Engine::RectTransform* rt = Engine::RectTransform::Create(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    static Engine::Image* ImageBox(const char* name, Engine::Transform* parent,
                                   const Engine::Vector2& position, const Engine::Vector2& size) {
        return Box(name, parent, position, size)->gameObject().AddComponent<Engine::Image>();
    }

    // Not owned by the fixture: the canvas goes with the other objects in DestroyAll.
    Engine::Canvas* canvas = nullptr;
};

}  // namespace UiTest
