/*
 * Holds the outcome of a task and the linked list of coroutines waiting for it. Waiters queue at
 * the tail and Finish resumes them from the head, so they continue in the order they began to
 * wait. A fault stays stored until ThrowIfFailed hands it on; one still unobserved at destruction
 * is logged.
 */
#include "engine/async/Task.h"

#include <string>

#include "engine/base/Debug.h"

namespace Engine::Detail {

namespace {
std::string Describe(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

TaskStateBase::~TaskStateBase() {
    if (_status == TaskStatus::Faulted && !_observed && _exception) {
        Debug::LogError("Unhandled exception in task: " + Describe(_exception));
    }
}

void TaskStateBase::AddWaiter(TaskWaiter* waiter) {
    waiter->prev = _tail;
    waiter->next = nullptr;
    if (_tail) {
        _tail->next = waiter;
    } else {
        _head = waiter;
    }
    _tail = waiter;
    waiter->linked = true;
}

void TaskStateBase::RemoveWaiter(TaskWaiter* waiter) {
    if (!waiter->linked) return;
    if (waiter->prev) {
        waiter->prev->next = waiter->next;
    } else {
        _head = waiter->next;
    }
    if (waiter->next) {
        waiter->next->prev = waiter->prev;
    } else {
        _tail = waiter->prev;
    }
    waiter->prev = waiter->next = nullptr;
    waiter->linked = false;
}

void TaskStateBase::Finish(TaskStatus status) {
    // Set before the loop, because a resumed waiter goes straight to ThrowIfFailed, which reads
    // it.
    _status = status;
    // One at a time from the front: a resumed waiter may unlink (destroy) the ones after it.
    while (_head) {
        TaskWaiter* waiter = _head;
        // Unlinked before resuming: the waiter lives in the awaiting frame, which may be gone once
        // resume returns.
        RemoveWaiter(waiter);
        waiter->handle.resume();
    }
}

void TaskStateBase::ThrowIfFailed() {
    if (_status == TaskStatus::Faulted) {
        _observed = true;
        std::rethrow_exception(_exception);
    }
    if (_status == TaskStatus::Canceled) throw TaskCanceledException();
}

}  // namespace Engine::Detail
