#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/DrawList.h"
#include "render/Fxaa.h"
#include "render/MeshLibrary.h"
#include "render/UiPass.h"

namespace Render {

// Draws a DrawList with OpenGL 3.3 core or OpenGL ES 3.0: instanced, depth-tested, flat
// shaded by one directional light with a sky / ground ambient, and alpha-blended particle
// billboards on top, anti-aliased by an FXAA pass (on by default); then the interface over
// it. Needs a current context; everything stays on the calling thread.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Uploads every model of `library` and builds the shaders. `isES` picks the GLSL
    // dialect's #version line. False with `error` set when the driver refuses something.
    bool Init(const MeshLibrary& library, bool isES, std::string& error);

    // Draws into the window's framebuffer, (0, 0, width, height).
    void Draw(const DrawList& list, int width, int height);
    void SetAntialiasing(bool on) { _antialiasing = on; }

    // The frame's pixels as RGBA, top row first (the order image files use).
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    // The first line(s) of every shader for the context: the shaders themselves are written
    // in the subset GLSL 3.30 and GLSL ES 3.00 share.
    static std::string ShaderPrelude(bool isES);

    // Towards the light, in world space: from above, over the viewer's left shoulder.
    static constexpr float kLightDirection[3] = {-0.35f, 1.0f, -0.55f};

private:
    struct Range {
        int first = 0;
        int count = 0;
        bool shadow = false;
    };

    void Release();
    void DrawScene(const DrawList& list, int width, int height);

    Fxaa _fxaa;
    UiPass _ui;
    std::vector<Range> _ranges;
    unsigned _meshProgram = 0;
    unsigned _particleProgram = 0;
    unsigned _shadowProgram = 0;
    unsigned _meshVao = 0;
    unsigned _meshVbo = 0;
    unsigned _instanceVbo = 0;
    unsigned _particleVao = 0;
    unsigned _particleVbo = 0;
    int _meshViewProjection = -1;
    int _meshLight = -1;
    int _meshViewDirection = -1;
    int _particleViewProjection = -1;
    int _shadowViewProjection = -1;
    bool _ready = false;
    bool _antialiasing = true;
};

}  // namespace Render
