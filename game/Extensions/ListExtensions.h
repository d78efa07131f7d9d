#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Extensions {

class ListExtensions {
public:
    // Moves the element at oldIndex to newIndex, clamped to [0, count - 1] of the list before the
    // move.
    template <class T>
    static void MoveElement(std::vector<T>& list, int oldIndex, int newIndex) {
        const int count = static_cast<int>(list.size());
        if (oldIndex < 0 || oldIndex >= count)
            throw std::out_of_range("MoveElement: oldIndex " + std::to_string(oldIndex) +
                                    " is outside a list of " + std::to_string(count));
        if (newIndex < 0) newIndex = 0;
        if (newIndex > count - 1) newIndex = count - 1;
        T value = std::move(list[static_cast<std::size_t>(oldIndex)]);
        list.erase(list.begin() + oldIndex);
        list.insert(list.begin() + newIndex, std::move(value));
    }
};

}  // namespace Extensions
