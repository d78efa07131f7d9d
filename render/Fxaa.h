#pragma once

#include <string>

namespace Render {

// Anti-aliasing without multisampling (Xvfb's Mesa has none): the frame is drawn into an
// offscreen colour buffer, then copied to the window through a fast approximate
// anti-aliasing filter that blends across the luminance edges it finds.
class Fxaa {
public:
    Fxaa() = default;
    ~Fxaa();
    Fxaa(const Fxaa&) = delete;
    Fxaa& operator=(const Fxaa&) = delete;

    bool Init(bool isES, std::string& error);
    // Binds the offscreen buffer (sized to the window) for the frame's drawing.
    void Begin(int width, int height);
    // Filters it into the window's framebuffer. Only the pixels from (x0, y0) up to (x1, y1)
    // (window pixels, bottom-left origin, ends excluded) can differ from `clear`: the filter runs
    // there alone, the rest is cleared to it.
    void End(int x0, int y0, int x1, int y1, const float clear[3]);

private:
    void Release();
    void Resize(int width, int height);

    unsigned _program = 0;
    unsigned _vao = 0;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
    int _texel = -1;
    int _sampler = -1;
    int _width = 0;
    int _height = 0;
    bool _ready = false;
    bool _complete = false;  // the driver took the offscreen buffer; otherwise draw directly
};

}  // namespace Render
