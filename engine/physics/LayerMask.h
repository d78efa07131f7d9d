#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// A set of physics layers as a bit mask; layer i is bit i. Converts to and from int like the
// original, so masks can be combined with | and ~.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}    // NOLINT: implicit as in the original
    constexpr operator int() const { return value; }  // NOLINT

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount &&
               (static_cast<std::uint32_t>(value) >> layer) & 1u;
    }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view layerName);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // LayerToName(layer) == name, without copying the name.
    static bool HasName(int layer, std::string_view name);
    // Names that no layer has are skipped.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names>
    static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }

    // Names a layer (the game registers its own at start). Layers 0..31; an empty name clears it.
    // Returns false for an index out of range.
    static bool SetLayerName(int layer, std::string_view name);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

}  // namespace Engine
