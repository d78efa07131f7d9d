#pragma once

#include <string>
#include <unordered_map>

#include "engine/ui/UiDrawList.h"

namespace Render {

// Draws the interface's draw list over the frame: one textured, alpha-blended triangle list per
// batch, in screen pixels. Owns the interface atlas texture (loaded with stb_image from the
// file the engine reads the metrics beside) and the textures of the other pictures the list
// names (Engine::UiPictures), each decoded the first time a batch draws it and kept. Needs a
// current context.
class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // False with `error` set when the shaders or the atlas cannot be had.
    bool Init(bool isES, std::string& error);
    void Draw(const Engine::UiDrawList& list, int width, int height);

    // The texture a batch binds: the atlas, a picture's own, or for a picture that cannot be
    // decoded (logged once with its file) a plain slate panel.
    unsigned TextureOf(int texture);

private:
    void Release();
    unsigned LoadPicture(int texture);

    unsigned _program = 0;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _atlas = 0;
    unsigned _plain = 0;
    std::unordered_map<int, unsigned> _pictures;
    int _screenSize = -1;
    int _sampler = -1;
    bool _ready = false;
};

}  // namespace Render
