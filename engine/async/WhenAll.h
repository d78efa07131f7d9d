/*
 * Awaits the given tasks one after another, which costs no concurrency because they are already
 * running when passed in. The vector is taken by value so that it lives in the coroutine frame
 * across suspensions.
 */
#pragma once

#include <exception>
#include <vector>

#include "engine/async/Task.h"

namespace Engine {

// Completes when every task has completed; then rethrows the first fault in list order.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            // A failed await skips the push, but the shortened list is not returned, since first
            // is then set.
            results.push_back(co_await task);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
}

}  // namespace Engine
