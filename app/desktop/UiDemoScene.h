#pragma once

namespace Desktop {

// "UiDemo": every kind of interface widget on one portrait screen, each labelled: sliced
// panels with outlines and shadows, buttons (one disabled), the icon set, texts with outline
// and shadow, a slider and a read-only progress bar, filled images (the countdown ring),
// a faded canvas group and animated elements. For looking at them and for the screenshot test.
class UiDemoScene {
public:
    static constexpr const char* Name = "UiDemo";

    static void Build();
    static void Register();
};

}  // namespace Desktop
