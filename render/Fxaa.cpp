/*
 * Draws a frame into an offscreen colour and depth buffer, then filters it into the window with
 * one full-screen triangle. Init builds the program and the GL names, Begin sizes the buffer and
 * redirects drawing into it, and End returns to the window and runs the filter over the rectangle
 * that holds the scene. When _ready or _complete is false, the scene goes straight to the window
 * instead. The scene has to be drawn between Begin and End.
 */
#include "render/Fxaa.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/Debug.h"
#include "render/Gl.h"
#include "render/GlRenderer.h"
#include "render/GlShader.h"

namespace Render {

namespace {

// One triangle over the whole screen, its corners from the vertex index.
constexpr const char* kFxaaVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Finds the edge direction from the luminance of the four diagonal neighbours, then averages
// along it; falls back to the shorter average where the longer one leaves the local range.
constexpr const char* kFxaaFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;
const float kReduceMin = 1.0 / 128.0;
const float kReduceMul = 1.0 / 8.0;
const float kSpanMax = 8.0;
const float kEdgeMin = 1.0 / 32.0;
const float kEdgeRelative = 1.0 / 8.0;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    vec3 nw = texelFetch(uFrame, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb;
    vec3 ne = texelFetch(uFrame, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb;
    vec3 sw = texelFetch(uFrame, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb;
    vec3 se = texelFetch(uFrame, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb;
    vec3 m = texelFetch(uFrame, p, 0).rgb;
    float lumaNW = Luma(nw), lumaNE = Luma(ne), lumaSW = Luma(sw), lumaSE = Luma(se);
    float lumaM = Luma(m);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    // Flat areas, most of the frame, keep their colour: no edge to soften.
    if (lumaMax - lumaMin < max(kEdgeMin, lumaMax * kEdgeRelative)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * kReduceMul, kReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-kSpanMax), vec2(kSpanMax)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uFrame, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb +
                               texture(uFrame, vUv + dir * 0.5).rgb);
    float lumaB = Luma(b);
    fragColor = vec4((lumaB < lumaMin || lumaB > lumaMax) ? a : b, 1.0);
}
)";

}  // namespace

Fxaa::~Fxaa() {
    Release();
}

// Needs the context that made the objects to be current. Zeroing the size matters too: the next
// Resize would otherwise take the new, empty buffer for one already allocated and skip it.
void Fxaa::Release() {
    if (!_ready) return;
    glDeleteProgram(_program);
    glDeleteVertexArrays(1, &_vao);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_color);
    glDeleteRenderbuffers(1, &_depth);
    _width = _height = 0;
    _ready = false;
}

bool Fxaa::Init(bool isES, std::string& error) {
    Release();
    _program =
        LinkProgram(GlRenderer::ShaderPrelude(isES), kFxaaVertex, kFxaaFragment, "fxaa", error);
    if (!_program) return false;
    _texel = glGetUniformLocation(_program, "uTexel");
    _sampler = glGetUniformLocation(_program, "uFrame");
    // These calls only reserve names; storage comes with the first Begin, when the window size is
    // known.
    glGenVertexArrays(1, &_vao);
    glGenFramebuffers(1, &_framebuffer);
    glGenTextures(1, &_color);
    glGenRenderbuffers(1, &_depth);
    _ready = true;
    return true;
}

void Fxaa::Resize(int width, int height) {
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear filtering is needed twice over: the shader samples between texels, and the default
    // minifying filter expects mipmaps, without which this single-level texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    // The result is kept for later frames of this size, which return early above and do not ask
    // the driver again.
    _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!_complete)
        Engine::Debug::LogWarning(fmt::format(
            "Fxaa: the {}x{} offscreen buffer is incomplete; drawing without anti-aliasing", width,
            height));
}

void Fxaa::Begin(int width, int height) {
    if (!_ready) return;
    Resize(width, height);
    if (_complete) glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void Fxaa::End(int x0, int y0, int x1, int y1, const float clear[3]) {
    if (!_ready || !_complete) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    // The filter reaches a few pixels across an edge, so its rectangle is grown by that much.
    constexpr int kReach = 8;
    // A scene from x 100 to 300 in a window 800 wide is filtered from 92 to 308. An empty (0, 0,
    // 0, 0) grows to an 8 by 8 square in the corner.
    x0 = std::max(0, x0 - kReach);
    y0 = std::max(0, y0 - kReach);
    x1 = std::min(_width, x1 + kReach);
    y1 = std::min(_height, y1 + kReach);
    const bool whole = x0 == 0 && y0 == 0 && x1 == _width && y1 == _height;
    if (!whole) {
        // The clear comes before the scissor test, or the area outside the rectangle would keep
        // old pixels. A rectangle as large as the window needs no clear, since the triangle
        // overwrites it all.
        glClearColor(clear[0], clear[1], clear[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (x1 <= x0 || y1 <= y0) return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
    }
    // The window's depth buffer is not cleared here, so a depth test could reject the triangle.
    // With blending off, the filtered colour replaces what is there.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(_program);
    glUniform2f(_texel, 1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height));
    glUniform1i(_sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _color);
    // The vertex shader has no inputs, yet core OpenGL refuses to draw without a bound vertex
    // array.
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // Left on, the scissor would clip the next frame's clear and drawing.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace Render
