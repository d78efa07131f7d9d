#include "render/SdlEvents.h"

#include <SDL2/SDL_touch.h>

#include "engine/input/Input.h"

namespace Render {

namespace {

// SDL numbers buttons left 1, middle 2, right 3; the engine left 0, right 1, middle 2.
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlEvents::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    _windowWidth = windowWidth > 0 ? windowWidth : 1;
    _windowHeight = windowHeight > 0 ? windowHeight : 1;
    _pixelWidth = pixelWidth > 0 ? pixelWidth : 1;
    _pixelHeight = pixelHeight > 0 ? pixelHeight : 1;
}

float SdlEvents::PixelX(float windowX) const {
    return windowX * static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
}

// SDL counts rows from the top; the engine from the bottom.
float SdlEvents::PixelY(float windowY) const {
    return (static_cast<float>(_windowHeight) - 1.0f - windowY) * static_cast<float>(_pixelHeight) /
           static_cast<float>(_windowHeight);
}

void SdlEvents::LoseInput() {
    for (int b = 0; b < Engine::Input::kMouseButtons; ++b) Engine::Input::SetMouseButton(b, false);
    Engine::Input::CancelTouches();
    _fingers.clear();
}

void SdlEvents::Handle(const SDL_Event& event) {
    using Engine::Input;
    using Engine::Vector2;
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) _quit = true;
            if ((event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_BACKQUOTE) &&
                !event.key.repeat)
                ++_debugKeyPresses;
            break;
        case SDL_MOUSEMOTION:
            // Touches arrive as finger events; SDL's mouse copies of them would double them.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::SetMousePosition({PixelX(static_cast<float>(event.motion.x)),
                                     PixelY(static_cast<float>(event.motion.y))});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            Input::SetMousePosition({PixelX(static_cast<float>(event.button.x)),
                                     PixelY(static_cast<float>(event.button.y))});
            Input::SetMouseButton(EngineButton(event.button.button),
                                  event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window, top-left origin.
            const Vector2 at(event.tfinger.x * static_cast<float>(_pixelWidth),
                             (1.0f - event.tfinger.y) * static_cast<float>(_pixelHeight));
            if (event.type == SDL_FINGERDOWN) {
                auto [it, fresh] = _fingers.try_emplace(event.tfinger.fingerId, _nextFinger);
                if (fresh) ++_nextFinger;
                Input::TouchDown(it->second, at);
                break;
            }
            auto it = _fingers.find(event.tfinger.fingerId);
            if (it == _fingers.end()) break;
            if (event.type == SDL_FINGERMOTION) {
                Input::TouchMove(it->second, at);
            } else {
                Input::TouchUp(it->second, at);
                _fingers.erase(it);
            }
            if (_fingers.empty()) _nextFinger = 1;
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    LoseInput();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimized = true;
                    LoseInput();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    _minimized = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    _resized = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _background = true;
            LoseInput();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            break;
        default:
            break;
    }
}

}  // namespace Render
