#include "render/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "render/Gl.h"

namespace Render {

namespace {

struct ContextRequest {
    int profile;
    int major;
    int minor;
    int samples;
};

}  // namespace

SdlPlatform::~SdlPlatform() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_Quit();
}

bool SdlPlatform::Open(const Options& options, std::string& error) {
    // Touches come as finger events only; the mouse never makes fake fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    _sdlStarted = true;

    const ContextRequest requests[] = {
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, options.multisample ? 4 : 0},
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 0},
        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 0},
    };
    std::string failures;
    for (const ContextRequest& r : requests) {
        if (r.samples == 0 && &r == &requests[0]) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, r.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, r.samples);
        _window = SDL_CreateWindow(
            options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
            options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (_window) _context = SDL_GL_CreateContext(_window);
        if (_context) {
            _isES = r.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        failures += fmt::format("\n  {} {}.{} x{}: {}",
                                r.profile == SDL_GL_CONTEXT_PROFILE_ES ? "ES" : "core", r.major,
                                r.minor, r.samples, SDL_GetError());
        if (_window) SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) {
        error = "no OpenGL 3.3 core or OpenGL ES 3.0 context:" + failures;
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _description =
        fmt::format("OpenGL {} on {}", version ? version : "?", renderer ? renderer : "?");
    if (!_isES && options.multisample) glEnable(GL_MULTISAMPLE);

    Engine::Application::SetFocused(true);
    UpdateSize();
    return true;
}

void SdlPlatform::UpdateSize() {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
    _events.SetWindowSize(windowWidth, windowHeight, _pixelWidth, _pixelHeight);
    Engine::Screen::SetResolution(_pixelWidth, _pixelHeight);
    if (windowWidth > 0 && _pixelWidth > 0) {
        float ddpi = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(_window);
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0)
            Engine::Screen::SetDpi(ddpi * static_cast<float>(_pixelWidth) /
                                   static_cast<float>(windowWidth));
    }
}

void SdlPlatform::PumpEvents() {
    Engine::Input::BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) _events.Handle(event);
    if (_events.TakeResized()) UpdateSize();
    Engine::Application::SetFocused(_events.focused());
    if (_events.quitRequested()) Engine::Application::Quit();
}

void SdlPlatform::ShowMessage(bool isError, const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(isError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, title.c_str(),
                             text.c_str(), _window);
}

void SdlPlatform::Swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace Render
