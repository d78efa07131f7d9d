#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/platform/Random.h"

namespace Extensions {

// Random picks over lists; every index comes from the engine's one generator, so a seed gives the
// same picks.
class EnumerableExtensions {
public:
    // The element at a random index, or the element type's default for an empty list.
    template <class T>
    static T RandomObject(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[RandomIndex(list.size())];
    }
    template <class T>
    static T RandomObject(const std::vector<T>* list) {
        return list ? RandomObject(*list) : T{};
    }

    // Removes and returns the element at a random index.
    template <class T>
    static T RemoveRandomObject(std::vector<T>& list) {
        if (list.empty()) throw std::invalid_argument("RemoveRandomObject: list must not be empty");
        const std::size_t index = RandomIndex(list.size());
        T value = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return value;
    }

    // min(number, count) elements at distinct random indices, in drawing order; empty for an
    // empty list.
    template <class T>
    static std::vector<T> RandomObjects(const std::vector<T>& list, int number) {
        return DrawDistinct(list, number);
    }

    // Every element in list order when number >= count; otherwise `number` distinct random ones.
    template <class T>
    static std::vector<T> RandomUniqueObjects(const std::vector<T>& list, int number) {
        if (number >= static_cast<int>(list.size())) return list;
        return DrawDistinct(list, number);
    }

private:
    static std::size_t RandomIndex(std::size_t count) {
        return static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(count)));
    }

    template <class T>
    static std::vector<T> DrawDistinct(const std::vector<T>& list, int number) {
        std::vector<T> result;
        if (list.empty() || number <= 0) return result;
        const std::size_t wanted = std::min(static_cast<std::size_t>(number), list.size());
        std::vector<std::size_t> remaining(list.size());
        std::iota(remaining.begin(), remaining.end(), std::size_t{0});
        result.reserve(wanted);
        for (std::size_t i = 0; i < wanted; ++i) {
            const std::size_t pick = RandomIndex(remaining.size());
            result.push_back(list[remaining[pick]]);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        return result;
    }
};

}  // namespace Extensions
