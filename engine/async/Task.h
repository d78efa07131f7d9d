#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

// Thrown to whoever awaits a task that was canceled (a canceled completion source).
class TaskCanceledException : public std::runtime_error {
public:
    TaskCanceledException() : std::runtime_error("A task was canceled.") {}
};

template <class T>
class Task;

namespace Detail {

enum class TaskStatus : std::uint8_t { Running, Succeeded, Faulted, Canceled };

class TaskStateBase;

// One coroutine waiting for a task. Lives inside the awaiting frame, so a frame that is
// destroyed while it waits unlinks itself and is never resumed.
struct TaskWaiter {
    std::coroutine_handle<> handle;
    TaskWaiter* prev = nullptr;
    TaskWaiter* next = nullptr;
    bool linked = false;
};

// What a Task, its coroutine and completion sources share: the outcome and who waits for it.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // Logs a fault that nobody observed: a detached task, or one dropped without awaiting.
    ~TaskStateBase();

    TaskStatus Status() const { return _status; }
    bool IsDone() const { return _status != TaskStatus::Running; }

    void AddWaiter(TaskWaiter* waiter);
    void RemoveWaiter(TaskWaiter* waiter);

    // The caller keeps the state alive: a resumed waiter may drop every other reference.
    void Finish(TaskStatus status);
    void SetException(std::exception_ptr exception) { _exception = std::move(exception); }
    std::exception_ptr Exception() {
        _observed = true;
        return _exception;
    }
    // Throws the fault or the cancellation, marking the fault as observed.
    void ThrowIfFailed();

private:
    TaskWaiter* _head = nullptr;
    TaskWaiter* _tail = nullptr;
    std::exception_ptr _exception;
    TaskStatus _status = TaskStatus::Running;
    bool _observed = false;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    template <class U>
    void SetValue(U&& value) {
        _value.emplace(std::forward<U>(value));
    }
    T& Value() { return *_value; }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {};

// Every live task frame is listed so that the scheduler can destroy them all at shutdown.
struct FrameNode {
    std::coroutine_handle<> handle;
    FrameNode* prev = nullptr;
    FrameNode* next = nullptr;
};
void RegisterFrame(FrameNode* node);
void UnregisterFrame(FrameNode* node);

template <class T>
struct TaskAwaiter : TaskWaiter {
    std::shared_ptr<TaskState<T>> state;

    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> s) : state(std::move(s)) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (linked) state->RemoveWaiter(this);
    }

    bool await_ready() const noexcept { return !state || state->IsDone(); }
    void await_suspend(std::coroutine_handle<> h) {
        handle = h;
        state->AddWaiter(this);
    }
    T await_resume() {
        if (!state) {
            if constexpr (std::is_void_v<T>) {
                return;
            } else {
                throw std::logic_error("Awaiting an empty task");
            }
        }
        state->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_copy_constructible_v<T>) {
                return state->Value();
            } else {
                return std::move(state->Value());
            }
        }
    }
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> h) noexcept {
        // The frame goes first: waiters resumed below may end the program's interest in it.
        auto state = std::move(h.promise().state);
        TaskStatus status = h.promise().outcome;
        h.destroy();
        state->Finish(status);
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() { UnregisterFrame(&_node); }

    // Eager: the body runs on the caller's stack until its first real suspension.
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() {
        state->SetException(std::current_exception());
        outcome = TaskStatus::Faulted;
    }

    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    TaskStatus outcome = TaskStatus::Succeeded;

protected:
    void Register(std::coroutine_handle<> self) {
        _node.handle = self;
        RegisterFrame(&_node);
    }

private:
    FrameNode _node;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state->SetValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() const noexcept {}
};

}  // namespace Detail

// An asynchronous operation on the main thread. As a coroutine return type it starts at
// once and runs until its first co_await that has to wait. The Task may be dropped: the
// frame then finishes on its own and frees itself. A default Task<> is already completed.
template <class T = void>
class Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using State = Detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    // True once the task ended in any way: with a result, a fault or a cancellation.
    bool IsCompleted() const { return !_state || _state->IsDone(); }
    bool IsCompletedSuccessfully() const {
        return !_state || _state->Status() == Detail::TaskStatus::Succeeded;
    }
    bool IsFaulted() const { return _state && _state->Status() == Detail::TaskStatus::Faulted; }
    bool IsCanceled() const { return _state && _state->Status() == Detail::TaskStatus::Canceled; }
    // The fault, if any; reading it counts as handling it.
    std::exception_ptr Exception() const { return _state ? _state->Exception() : nullptr; }

    // The result of a finished task; rethrows its fault, throws on a canceled or running one.
    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    U& Result() const {
        if (!_state) throw std::logic_error("Result of an empty task");
        if (!_state->IsDone()) throw std::logic_error("Result of a task that has not completed");
        _state->ThrowIfFailed();
        return _state->Value();
    }

    Detail::TaskAwaiter<T> operator co_await() const { return Detail::TaskAwaiter<T>(_state); }

    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    static Task FromResult(U value) {
        auto state = std::make_shared<State>();
        state->SetValue(std::move(value));
        state->Finish(Detail::TaskStatus::Succeeded);
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr exception) {
        auto state = std::make_shared<State>();
        state->SetException(std::move(exception));
        state->Finish(Detail::TaskStatus::Faulted);
        return Task(std::move(state));
    }

private:
    std::shared_ptr<State> _state;
};

namespace Detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    this->Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
    return Task<T>(this->state);
}

inline Task<void> TaskPromise<void>::get_return_object() {
    Register(std::coroutine_handle<TaskPromise>::from_promise(*this));
    return Task<void>(state);
}

}  // namespace Detail

}  // namespace Engine
