// Runs tilekeep for a few seconds under xvfb-run with SDL's disk audio driver, which writes the
// mixed output to a file, and checks what was heard: music with the switches on, silence with
// both off in the prefs. Exits 77 (skipped) without an X server.
//   render_sound_check --tilekeep PATH --out DIR --switches on|off [--seconds S]
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/render/window/WindowRun.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string tilekeep, out, switches;
    double seconds = 4.0;
    // Arguments are read in flag and value pairs, so a last flag without a value is never looked
    // at, and an unknown pair is skipped.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--tilekeep")
            tilekeep = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--switches")
            switches = argv[i + 1];
        else if (key == "--seconds")
            seconds = std::atof(argv[i + 1]);
    }
    if (tilekeep.empty() || out.empty() || (switches != "on" && switches != "off")) {
        std::cerr << "usage: render_sound_check --tilekeep PATH --out DIR --switches on|off\n";
        return 2;
    }
    auto prefix = WindowRun::XServerPrefix(std::cout);
    if (!prefix) {
        std::cout << "no X server: skipped\n";
        return WindowRun::kSkipped;
    }
    const fs::path dir = fs::path(out) / ("switches-" + switches);
    // A mix.raw or prefs.json left by an earlier run could decide the result, so the directory
    // starts empty. With the switches on no prefs are written, and tilekeep runs on its own
    // defaults.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (switches == "off")
        std::ofstream(dir / "prefs.json") << R"({"IsMusicOn": 0, "IsSoundOn": 0})";
    // The SDL variables are set in this process because Spawn hands its environment on to the
    // child.
    const fs::path raw = dir / "mix.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    std::vector<std::string> command = *prefix;
    for (const std::string& a :
         {tilekeep, std::string("--level"), std::string("3"), std::string("--seed"),
          std::string("2"), std::string("--no-ads"), std::string("--data-dir"), dir.string(),
          std::string("--verbose"), std::string("--seconds"), fmt::format("{}", seconds)})
        command.push_back(a);
    const int code = WindowRun::Spawn(command);
    if (code != 0) {
        std::cerr << "tilekeep exited with " << code << '\n';
        return 1;
    }

    // 16-bit stereo at 44.1 kHz, as the game opens the device.
    std::ifstream in(raw, std::ios::binary);
    // A missing file gives an empty vector here, which the length check further down turns into a
    // failure.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four seconds make 705600 bytes, 352800 samples over both channels, and 352800 / 2 / 44100 =
    // 4.
    const std::size_t samples = bytes.size() / 2;
    const double heard = static_cast<double>(samples) / 2.0 / 44100.0;
    double squares = 0.0;
    int peak = 0;
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        // The low byte comes first. Without the unsigned casts a low byte of 0xFF would
        // sign-extend and wipe out the high byte; with them FF 00 reads as 255 and FF FF as -1.
        const auto s =
            static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                      (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
        squares += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        nonZero += s != 0;
    }
    const double rms = samples ? std::sqrt(squares / static_cast<double>(samples)) / 32768.0 : 0.0;
    std::cout << fmt::format(
        "switches {}: {:.2f} s of sound, rms {:.1f} dBFS, peak {}, {} samples "
        "not zero\n",
        switches, heard, rms > 0 ? 20.0 * std::log10(rms) : -999.0, peak, nonZero);
    // This has to fail first, since an empty mix holds no non-zero sample and would pass as
    // silence.
    if (heard < 1.0) {
        std::cerr << "the disk driver wrote less than a second of sound\n";
        return 1;
    }
    // -45 dBFS is a ratio of about 0.0056, or an rms near 184 out of 32768. A peak at either end
    // of the 16-bit range counts as clipping.
    if (switches == "on" && (rms < std::pow(10.0, -45.0 / 20.0) || peak >= 32767)) {
        std::cerr << "with the switches on the music should be heard, and never clip\n";
        return 1;
    }
    if (switches == "off" && nonZero > 0) {
        std::cerr << "with both switches off nothing should be heard\n";
        return 1;
    }
    return 0;
}
