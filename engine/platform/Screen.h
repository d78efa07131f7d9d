#pragma once

namespace Engine {

// The size of the game's screen in pixels. The desktop backend sets it from the window; the sim
// and the tests set it themselves. Starts as a portrait phone screen.
class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // Sizes below one pixel are raised to one, so that aspect ratios stay defined.
    static void SetResolution(int width, int height) {
        s_width = width < 1 ? 1 : width;
        s_height = height < 1 ? 1 : height;
    }

    // Dots per inch; 0 when unknown, as on a headless run.
    static float dpi() { return s_dpi; }
    static void SetDpi(float dpi) { s_dpi = dpi < 0.0f ? 0.0f : dpi; }

    static void Reset() {
        SetResolution(kDefaultWidth, kDefaultHeight);
        s_dpi = 0.0f;
    }

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

private:
    static inline int s_width = kDefaultWidth;
    static inline int s_height = kDefaultHeight;
    static inline float s_dpi = 0.0f;
};

}  // namespace Engine
