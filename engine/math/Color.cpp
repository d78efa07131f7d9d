/*
 * Parses a hex colour string into float channels, rejecting a wrong length or a non-hex character
 * with nullopt.
 */
#include "engine/math/Color.h"

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Three-channel forms never write the last slot, so alpha stays 1.
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < channels; ++i) {
        int value;
        if (shortForm) {
            // One digit stands for a doubled pair: 8 * 17 is 136, the same as 0x88.
            const int d = HexDigit(text[i]);
            if (d < 0) return std::nullopt;
            value = d * 17;  // "#f80" means "#ff8800"
        } else {
            const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // The first digit is the high half, so "80" gives 8 * 16 + 0 = 128, about 0.502 after
            // the division.
            value = hi * 16 + lo;
        }
        values[i] = static_cast<float>(value) / 255.0f;
    }
    return Color(values[0], values[1], values[2], values[3]);
}

}  // namespace Engine
