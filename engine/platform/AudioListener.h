#pragma once

namespace Engine {

// The global listener: one volume and one pause switch over everything the game plays.
class AudioListener {
public:
    static float volume() { return s_volume; }
    static void SetVolume(float volume) {
        s_volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    }
    static bool pause() { return s_pause; }
    static void SetPause(bool pause) { s_pause = pause; }
    static void Reset() {
        s_volume = 1.0f;
        s_pause = false;
    }

private:
    static inline float s_volume = 1.0f;
    static inline bool s_pause = false;
};

}  // namespace Engine
