#pragma once

#include <string>

#include "render/SdlEvents.h"

struct SDL_Window;

namespace Render {

// The desktop's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is all
// there is). Each PumpEvents starts an input frame, feeds the events to Engine::Input and keeps
// Engine::Screen at the window's size in pixels.
class SdlPlatform {
public:
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = "Tilekeep";
        bool vsync = true;
        // 4x multisampling when the driver offers it.
        bool multisample = true;
    };

    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False with `error` set when there is no display or no usable context.
    bool Open(const Options& options, std::string& error);

    void PumpEvents();
    void Swap();
    // A message box over the window that waits for the player to close it. Where SDL has none
    // to show (an X server without fonts, say) nothing appears: callers say it on stderr too.
    void ShowMessage(bool isError, const std::string& title, const std::string& text);

    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    bool isES() const { return _isES; }
    // "OpenGL 4.5 (Core Profile) Mesa ..." as the driver says it.
    const std::string& contextDescription() const { return _description; }

    const SdlEvents& events() const { return _events; }

private:
    void UpdateSize();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _sdlStarted = false;
    bool _isES = false;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    std::string _description;
    SdlEvents _events;
};

}  // namespace Render
