#pragma once

#include <SDL2/SDL_events.h>

#include <unordered_map>

namespace Render {

// Turns SDL's events into the engine's input and the window's state. The mouse feeds
// Engine::Input's mouse (which stands in for the first touch); fingers feed touches with ids
// from 1 up, so that they never meet the mouse's touch. Positions become pixels from the
// bottom-left corner.
class SdlEvents {
public:
    // The window's size in SDL's coordinates and in drawable pixels (they differ on HiDPI).
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    void Handle(const SDL_Event& event);

    bool quitRequested() const { return _quit; }
    // Set by a size change; cleared by TakeResized.
    bool TakeResized() {
        const bool resized = _resized;
        _resized = false;
        return resized;
    }
    // Presses of F1 or the backquote key so far (the debug panel's key); repeats not counted.
    int debugKeyPresses() const { return _debugKeyPresses; }
    bool focused() const { return _focused; }
    bool minimized() const { return _minimized; }
    // What the game sees as the application being paused.
    bool paused() const { return !_focused || _minimized || _background; }

private:
    float PixelX(float windowX) const;
    float PixelY(float windowY) const;
    void LoseInput();

    int _windowWidth = 1, _windowHeight = 1, _pixelWidth = 1, _pixelHeight = 1;
    std::unordered_map<SDL_FingerID, int> _fingers;
    int _nextFinger = 1;
    bool _quit = false;
    bool _resized = false;
    bool _focused = true;
    bool _minimized = false;
    bool _background = false;
    int _debugKeyPresses = 0;
};

}  // namespace Render
