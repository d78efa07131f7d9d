/*
 * Turns a DrawList into a finished frame: solid instanced models, then shadows, then particles,
 * then the anti-aliasing filter and the interface on top. Init packs the models into one static
 * vertex buffer and notes the range of each; a range's index is also the index of its batch in the
 * list. DrawScene streams the batches through one shared instance buffer, and Draw puts it between
 * the filter's Begin and End. Until Init has succeeded in uploading the models, DrawScene clears
 * the target and draws nothing more.
 */
#include "render/GlRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/Gl.h"
#include "render/GlShader.h"

namespace Render {

namespace {

// The instance colour acts in proportion to the vertex tint: a vertex channel of 0.8 and an
// instance channel of 0.5 give 0.8 at tint 0, 0.6 at tint 0.5 and 0.4 at tint 1. The model matrix
// comes as four columns because one attribute holds at most four floats.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColorTint;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vColor;
out vec3 vEmission;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = mix(aColorTint.rgb, aColorTint.rgb * aColor.rgb, aColorTint.a);
    vEmission = aEmission.rgb * aEmission.a;
    gl_Position = uViewProjection * world;
}
)";

// The face normal comes from the triangle's own slope on screen: flat shading at any scale,
// with no normals to store or transform.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vColor;
in vec3 vEmission;
uniform vec3 uLight;
uniform vec3 uViewDirection;
out vec4 fragColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uViewDirection) > 0.0) n = -n;
    float diffuse = max(dot(n, uLight), 0.0);
    vec3 ambient = mix(vec3(0.50, 0.49, 0.50), vec3(0.63, 0.65, 0.68), 0.5 + 0.5 * n.y);
    vec3 color = vColor * (ambient + 0.42 * diffuse) + vEmission;
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// Soft shadows: the vertex tint is the cover, squared in the fragment for a softer falloff.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColorTint;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vShadow;
void main() {
    vShadow = vec4(aColorTint.rgb, aColorTint.a * aColor.a);
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Full cover gives an opacity of 0.55, half cover 0.55 * 0.25 = 0.1375, so the model below still
// shows through the darkest part.
constexpr const char* kShadowFragment = R"(
in vec4 vShadow;
out vec4 fragColor;
void main() {
    float cover = vShadow.a;
    fragColor = vec4(vShadow.rgb, 0.55 * cover * cover);
}
)";

// Positions go through the view projection alone, so the corners of each billboard must already be
// spread out in world space. The corner value is passed on for the fragment stage to measure its
// distance from the middle.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The particle keeps its full alpha up to a distance of 0.6 from the middle, half of it at 0.8 and
// none from 1.0 on.
constexpr const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    // A disc with a soft rim, so that no square corner shows.
    float edge = 1.0 - smoothstep(0.6, 1.0, length(vCorner));
    if (edge <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

}  // namespace

// This text has to lead the source, because #version must come before any other code. GLSL ES
// gives floats in a fragment shader no default precision, so without the extra lines those shaders
// would not compile.
std::string GlRenderer::ShaderPrelude(bool isES) {
    return isES ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

GlRenderer::~GlRenderer() {
    Release();
}

// _ready tells whether the GL names are live, so a repeated call does nothing. The filter pass is
// left alone here: it frees its own objects.
void GlRenderer::Release() {
    if (!_ready) return;
    glDeleteProgram(_meshProgram);
    glDeleteProgram(_particleProgram);
    glDeleteProgram(_shadowProgram);
    const GLuint buffers[] = {_meshVbo, _instanceVbo, _particleVbo};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {_meshVao, _particleVao};
    glDeleteVertexArrays(2, arrays);
    _ready = false;
}

bool GlRenderer::Init(const MeshLibrary& library, bool isES, std::string& error) {
    Release();
    const std::string prelude = ShaderPrelude(isES);
    _meshProgram = LinkProgram(prelude, kMeshVertex, kMeshFragment, "mesh", error);
    if (!_meshProgram) return false;
    _particleProgram = LinkProgram(prelude, kParticleVertex, kParticleFragment, "particle", error);
    if (!_particleProgram) {
        // _ready is still false at this point and Release would do nothing, so each failure frees
        // the programs linked before it by hand.
        glDeleteProgram(_meshProgram);
        return false;
    }
    _shadowProgram = LinkProgram(prelude, kShadowVertex, kShadowFragment, "shadow", error);
    if (!_shadowProgram) {
        glDeleteProgram(_meshProgram);
        glDeleteProgram(_particleProgram);
        return false;
    }
    _shadowViewProjection = glGetUniformLocation(_shadowProgram, "uViewProjection");
    _meshViewProjection = glGetUniformLocation(_meshProgram, "uViewProjection");
    _meshLight = glGetUniformLocation(_meshProgram, "uLight");
    _meshViewDirection = glGetUniformLocation(_meshProgram, "uViewDirection");
    _particleViewProjection = glGetUniformLocation(_particleProgram, "uViewProjection");

    // Every model in one buffer; a model is a range of it.
    std::vector<Vertex> all;
    _ranges.clear();
    for (const MeshLibrary::Model& model : library.models()) {
        // Models of 36 and 24 vertices get the ranges (0, 36) and (36, 24). A model without
        // vertices takes an entry as well, which keeps the range index equal to the model's index.
        _ranges.push_back({static_cast<int>(all.size()),
                           static_cast<int>(model.mesh.vertices.size()), model.shadow});
        all.insert(all.end(), model.mesh.vertices.begin(), model.mesh.vertices.end());
    }

    GLuint arrays[2], buffers[3];
    glGenVertexArrays(2, arrays);
    glGenBuffers(3, buffers);
    _meshVao = arrays[0];
    _particleVao = arrays[1];
    _meshVbo = buffers[0];
    _instanceVbo = buffers[1];
    _particleVbo = buffers[2];

    glBindVertexArray(_meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, _meshVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Vertex)), all.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          AttributeOffset(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    // Four floats starting at r take in the colour and, as the fourth, the tint.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          AttributeOffset(offsetof(Vertex, r)));
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Attributes 2 to 7 advance once per instance instead of once per vertex. Their pointers are
    // left to DrawScene, which aims them at each batch's part of the buffer.
    for (GLuint location = 2; location <= 7; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }

    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          AttributeOffset(offsetof(ParticleVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          AttributeOffset(offsetof(ParticleVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          AttributeOffset(offsetof(ParticleVertex, u)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = fmt::format("OpenGL error 0x{:04x} while uploading the models", e);
        // Release acts only when the flag is set, so it is raised first to get the objects made
        // above freed.
        _ready = true;
        Release();
        return false;
    }
    _ready = true;
    // The flag goes up before the two passes start: if one of them fails, the objects made above
    // are still freed by the next Init or by the destructor.
    return _fxaa.Init(isES, error) && _ui.Init(isES, error);
}

void GlRenderer::Draw(const DrawList& list, int width, int height) {
    if (_antialiasing) _fxaa.Begin(width, height);
    DrawScene(list, width, height);
    if (_antialiasing) {
        // Pixels that hold the scene, rounded outwards; nothing drawn when the list has no camera.
        auto pixel = [](float ndc, int size, bool up) {
            // Maps -1..1 to 0..size. At a width of 800 an ndc of 0.101 lands on 440.4, so a
            // minimum becomes 440 and a maximum 441.
            const float p = (0.5f * ndc + 0.5f) * static_cast<float>(size);
            return static_cast<int>(up ? std::ceil(p) : std::floor(p));
        };
        // A minimum above the maximum counts as an empty scene.
        const bool drawn = list.hasCamera && list.sceneMin[0] <= list.sceneMax[0];
        const float clear[3] = {list.clearColor.r, list.clearColor.g, list.clearColor.b};
        if (drawn)
            _fxaa.End(pixel(list.sceneMin[0], width, false), pixel(list.sceneMin[1], height, false),
                      pixel(list.sceneMax[0], width, true), pixel(list.sceneMax[1], height, true),
                      clear);
        else
            _fxaa.End(0, 0, 0, 0, clear);
    }
    // Drawn after the filter has written the window, so the interface is not softened with the
    // scene.
    _ui.Draw(list.ui, width, height);
}

void GlRenderer::DrawScene(const DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    // A depth clear obeys the depth mask, so writing must be on before glClear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!_ready || !list.hasCamera) return;

    float viewProjection[16];
    for (int i = 0; i < 16; ++i) viewProjection[i] = list.viewProjection[i];

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both sides of a face are drawn, so winding does not decide what shows; the mesh shader turns
    // the normal towards the viewer instead.
    glDisable(GL_CULL_FACE);

    glUseProgram(_meshProgram);
    glUniformMatrix4fv(_meshViewProjection, 1, GL_FALSE, viewProjection);
    Engine::Vector3 light(kLightDirection[0], kLightDirection[1], kLightDirection[2]);
    light = light.normalized();
    glUniform3f(_meshLight, light.x, light.y, light.z);
    glUniform3f(_meshViewDirection, list.cameraForward.x, list.cameraForward.y,
                list.cameraForward.z);

    glBindVertexArray(_meshVao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Orphan last frame's storage, then fill it batch by batch: the solid models first, then the
    // shadows over them, blended, reading depth but not writing it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instanceCount * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
    // The offset runs on through both passes, so shadow batches land behind the solid ones in the
    // same storage. list.instanceCount must cover all the instances written here, because GL
    // rejects a write past the allocated size.
    std::size_t offset = 0;
    const std::size_t models = std::min(list.batches.size(), _ranges.size());
    for (const bool shadows : {false, true}) {
        if (shadows) {
            glUseProgram(_shadowProgram);
            glUniformMatrix4fv(_shadowViewProjection, 1, GL_FALSE, viewProjection);
            glEnable(GL_BLEND);
            // The colour is mixed by the shadow's opacity, while the alpha already in the frame
            // stays as it is.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
        }
        for (std::size_t id = 0; id < models; ++id) {
            const auto& batch = list.batches[id];
            if (batch.empty() || _ranges[id].count == 0 || _ranges[id].shadow != shadows) continue;
            const std::size_t bytes = batch.size() * sizeof(Instance);
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                            static_cast<GLsizeiptr>(bytes), batch.data());
            // GL 3.3 and ES 3.0 have no draw call with a base instance, so the pointers themselves
            // carry the start of the batch. After a first batch of 3 the next one reads from 3 *
            // sizeof(Instance), and each matrix column lies 16 bytes past the one before.
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      AttributeOffset(offset + offsetof(Instance, model) +
                                                      column * 4 * sizeof(float)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  AttributeOffset(offset + offsetof(Instance, color)));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  AttributeOffset(offset + offsetof(Instance, emission)));
            glDrawArraysInstanced(GL_TRIANGLES, _ranges[id].first, _ranges[id].count,
                                  static_cast<GLsizei>(batch.size()));
            offset += bytes;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    if (!list.particles.empty()) {
        glUseProgram(_particleProgram);
        glUniformMatrix4fv(_particleViewProjection, 1, GL_FALSE, viewProjection);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Solid models in front still hide particles, but particles do not hide one another
        // through the depth buffer.
        glDepthMask(GL_FALSE);
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleVertex)),
                     list.particles.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.particles.size()));
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

// Reads the framebuffer bound at the time of the call. GL hands over the bottom row first, so in a
// picture 4 rows high, output row 0 is copied from row 3.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // The copy below counts on rows without padding. A width of 3 takes 12 bytes, which an
    // alignment of 8 would stretch to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    topDown.data() + static_cast<std::size_t>(y) * row);
    return topDown;
}

}  // namespace Render
