#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/ReferenceFitter.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

class ReferenceFitterTest : public UiTest::UiTestScene {};

TEST_F(ReferenceFitterTest, APortraitLayoutIsScaledToFitWholeOnAnyScreen) {
    auto* layout = Box("Layout", &root(), {0, 0}, {1080, 1920});
    auto* fitter = layout->gameObject().AddComponent<Engine::ReferenceFitter>();
    struct Case {
        int width, height;
        float scale;
    };
    // The canvas matches the reference's width and height halfway, so a landscape screen is
    // 1920 x 1080 canvas units and a taller phone narrower than the reference.
    const Case cases[] = {
        {540, 960, 1.0f}, {1280, 720, 1080.0f / 1920.0f}, {540, 1200, 0.8944f}, {2160, 3840, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Engine::Screen::SetResolution(c.width, c.height);
        fitter->Fit();
        const Engine::Rect canvasRect = root().rect();
        EXPECT_NEAR(layout->localScale().x, c.scale, 1e-3f);
        EXPECT_NEAR(layout->localScale().y, c.scale, 1e-3f);
        // Whole on screen: the scaled layout lies inside the canvas.
        EXPECT_LE(1080.0f * layout->localScale().x, canvasRect.width() + 1e-3f);
        EXPECT_LE(1920.0f * layout->localScale().y, canvasRect.height() + 1e-3f);
    }
}

}  // namespace
