#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "engine/async/Task.h"

namespace Engine {

// The producing side of a Task: the first TrySet… decides the outcome, later ones return false.
// Copies share the same outcome. Waiters resume inside the TrySet… call that completes it.
template <class T = void>
class CompletionSource {
public:
    CompletionSource() : _state(std::make_shared<Detail::TaskState<T>>()) {}

    template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
    bool TrySetResult() {
        return Complete(Detail::TaskStatus::Succeeded);
    }
    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    bool TrySetResult(U value) {
        if (_state->IsDone()) return false;
        _state->SetValue(std::move(value));
        return Complete(Detail::TaskStatus::Succeeded);
    }
    bool TrySetException(std::exception_ptr exception) {
        if (_state->IsDone()) return false;
        _state->SetException(std::move(exception));
        return Complete(Detail::TaskStatus::Faulted);
    }
    bool TrySetCanceled() { return Complete(Detail::TaskStatus::Canceled); }

    bool IsCompleted() const { return _state->IsDone(); }
    Engine::Task<T> Task() const { return Engine::Task<T>(_state); }

private:
    bool Complete(Detail::TaskStatus status) {
        if (_state->IsDone()) return false;
        // A resumed waiter may destroy this source (and its owner).
        auto keep = _state;
        keep->Finish(status);
        return true;
    }

    std::shared_ptr<Detail::TaskState<T>> _state;
};

}  // namespace Engine
