#include "render/UiPass.h"

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>

#include "engine/base/Debug.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiPictures.h"
#include "render/Gl.h"
#include "render/GlRenderer.h"
#include "render/GlShader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace Render {

namespace {

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = texture(uAtlas, vUv) * vColor;
}
)";

// Rows top first: v = 0 is the picture's top row, as the engine's uvs expect.
unsigned Upload(int width, int height, const unsigned char* rgba, int maxLevel) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

}  // namespace

UiPass::~UiPass() {
    Release();
}

void UiPass::Release() {
    if (!_ready) return;
    glDeleteProgram(_program);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
    glDeleteTextures(1, &_atlas);
    glDeleteTextures(1, &_plain);
    for (const auto& [id, texture] : _pictures)
        if (texture != _plain) glDeleteTextures(1, &texture);
    _pictures.clear();
    _ready = false;
}

bool UiPass::Init(bool isES, std::string& error) {
    Release();
    const std::string file = Engine::UiAtlas::PicturePath().string();
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        error =
            fmt::format("{}: the interface atlas cannot be read ({})", file, stbi_failure_reason());
        return false;
    }
    _program = LinkProgram(GlRenderer::ShaderPrelude(isES), kUiVertex, kUiFragment, "ui", error);
    if (!_program) {
        stbi_image_free(pixels);
        return false;
    }
    _screenSize = glGetUniformLocation(_program, "uScreenSize");
    _sampler = glGetUniformLocation(_program, "uAtlas");

    // Sprites sit a few pixels apart: deeper levels would mix neighbours.
    _atlas = Upload(w, h, pixels, 2);
    stbi_image_free(pixels);
    const unsigned char slate[4] = {52, 66, 92, 255};
    _plain = Upload(1, 1, slate, 0);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    using Engine::UiVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          AttributeOffset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          AttributeOffset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          AttributeOffset(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    _ready = true;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = fmt::format("OpenGL error 0x{:04x} while setting up the interface pass", e);
        Release();
        return false;
    }
    return true;
}

void UiPass::Draw(const Engine::UiDrawList& list, int width, int height) {
    if (!_ready || list.vertices.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Straight alpha for the colour; the frame's own alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(_program);
    glUniform2f(_screenSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Engine::UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    for (const Engine::UiBatch& batch : list.batches) {
        glBindTexture(GL_TEXTURE_2D, TextureOf(batch.texture));
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

unsigned UiPass::TextureOf(int texture) {
    if (texture == Engine::UiAtlas::kTexture) return _atlas;
    if (auto it = _pictures.find(texture); it != _pictures.end()) return it->second;
    const unsigned loaded = LoadPicture(texture);
    _pictures.emplace(texture, loaded);
    return loaded;
}

unsigned UiPass::LoadPicture(int texture) {
    const std::filesystem::path file = Engine::UiPictures::FileOf(texture);
    if (file.empty()) {
        Engine::Debug::LogError(
            fmt::format("UiPass: texture {} names no picture; a plain panel is drawn", texture));
        return _plain;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Engine::Debug::LogError(
            fmt::format("UiPass: {}: the picture cannot be read ({}); a "
                        "plain panel is drawn instead",
                        file.string(), stbi_failure_reason()));
        return _plain;
    }
    const unsigned uploaded = Upload(w, h, pixels, 1000);
    stbi_image_free(pixels);
    return uploaded;
}

}  // namespace Render
