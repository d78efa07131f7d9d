#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {

// The part of an event's handler list that a token needs, independent of the argument types.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual bool RemoveId(std::uint64_t id) = 0;
    virtual bool ContainsId(std::uint64_t id) const = 0;
};

}  // namespace detail

// A handle to one lambda handler. Dropping it leaves the handler subscribed (use
// ScopedSubscription for that); it never outlives the event's list, so a late Unsubscribe is safe.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id)
        : _core(std::move(core)), _id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _core(std::move(other._core)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        _core = std::move(other._core);
        _id = std::exchange(other._id, 0);
        return *this;
    }

    // Removes the handler; true if it was still subscribed.
    bool Unsubscribe() {
        auto core = _core.lock();
        _core.reset();
        const std::uint64_t id = std::exchange(_id, 0);
        return core && core->RemoveId(id);
    }

    // True while the handler is in the event's list.
    bool Active() const {
        auto core = _core.lock();
        return core && _id != 0 && core->ContainsId(_id);
    }

private:
    std::weak_ptr<detail::EventCore> _core;
    std::uint64_t _id = 0;
};

// Unsubscribes when it goes out of scope.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Subscription&& subscription)  // NOLINT: implicit from Subscribe()
        : _subscription(std::move(subscription)) {}
    ScopedSubscription(ScopedSubscription&&) noexcept = default;
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            _subscription.Unsubscribe();
            _subscription = std::move(other._subscription);
        }
        return *this;
    }
    ~ScopedSubscription() { _subscription.Unsubscribe(); }

    bool Unsubscribe() { return _subscription.Unsubscribe(); }
    bool Active() const { return _subscription.Active(); }
    // Gives up the scope: the handler stays subscribed.
    Subscription Release() { return std::move(_subscription); }

private:
    Subscription _subscription;
};

// A multicast list of handlers: member functions added and removed by object + method, and
// lambdas subscribed through a token.
//
// Handlers keep raw object pointers: a subscriber must remove itself before it dies (components
// do it in OnDestroy or OnDisable).
//
// Invoke raises over the handlers present when it starts: a handler added during the raise first
// runs in the next one, and a handler removed during the raise that has not run yet is skipped.
// Copying an event gives an empty one, since its subscribers are bound to the original.
template <class... Args>
class Event {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "an event hands the same arguments to every handler; take them by value or "
                  "by const reference");

public:
    Event() : _list(std::make_shared<List>()) {}
    Event(const Event&) : Event() {}
    Event& operator=(const Event& other) {
        if (this != &other) Clear();
        return *this;
    }
    // A moved-from event is empty and still usable.
    Event(Event&& other) : _list(std::exchange(other._list, std::make_shared<List>())) {}
    Event& operator=(Event&& other) {
        if (this != &other) _list = std::exchange(other._list, std::make_shared<List>());
        return *this;
    }

    // Adding the same pair twice adds it twice.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Add(T* obj, void (C::*method)(Args...)) {
        AddMember<C, decltype(method)>(static_cast<C*>(obj), method);
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    void Add(const T* obj, void (C::*method)(Args...) const) {
        AddMember<const C, decltype(method)>(static_cast<const C*>(obj), method);
    }

    // Removes the last added handler of this object and method; false if there was none.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    bool Remove(T* obj, void (C::*method)(Args...)) {
        return RemoveMember<C, decltype(method)>(static_cast<C*>(obj), method);
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    bool Remove(const T* obj, void (C::*method)(Args...) const) {
        return RemoveMember<const C, decltype(method)>(static_cast<const C*>(obj), method);
    }

    template <class F>
    requires std::is_invocable_v<F&, Args&...> Subscription Subscribe(F&& fn) {
        Handler h;
        h.id = List::NextId(*_list);
        h.call = &CallFunction;
        h.fn = std::make_shared<std::function<void(Args...)>>(std::forward<F>(fn));
        _list->handlers.push_back(std::move(h));
        return Subscription(std::weak_ptr<detail::EventCore>(_list), _list->handlers.back().id);
    }

    void Invoke(Args... args) const {
        // Holding the list keeps it alive if a handler destroys the event's owner.
        std::shared_ptr<List> list = _list;
        ++list->raising;
        const std::size_t count = list->handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (list->handlers[i].id == 0) continue;
            // A copy: the handler may add to the list, which can move the original.
            const Handler h = list->handlers[i];
            h.call(h, args...);
        }
        if (--list->raising == 0) list->Compact();
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() {
        for (auto& h : _list->handlers) h.id = 0;
        _list->dead = true;
        _list->Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& h : _list->handlers) n += h.id != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    // Large enough for a member function pointer of any class on the ABIs we build for.
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        std::uint64_t id = 0;  // 0: removed, waiting to be compacted
        const void* obj = nullptr;
        const void* type = nullptr;
        MethodBytes method{};
        void (*call)(const Handler&, Args&...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };

    struct List final : detail::EventCore {
        std::vector<Handler> handlers;
        std::uint64_t nextId = 1;
        int raising = 0;
        bool dead = false;

        static std::uint64_t NextId(List& list) { return list.nextId++; }

        void Kill(std::size_t i) {
            handlers[i].id = 0;
            dead = true;
            Compact();
        }
        // Entries are only erased outside a raise, so a running raise keeps its indices.
        void Compact() {
            if (raising > 0 || !dead) return;
            std::erase_if(handlers, [](const Handler& h) { return h.id == 0; });
            dead = false;
        }
        bool RemoveId(std::uint64_t id) override {
            if (id == 0) return false;
            for (std::size_t i = 0; i < handlers.size(); ++i) {
                if (handlers[i].id == id) {
                    Kill(i);
                    return true;
                }
            }
            return false;
        }
        bool ContainsId(std::uint64_t id) const override {
            if (id == 0) return false;
            for (const auto& h : handlers)
                if (h.id == id) return true;
            return false;
        }
    };

    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }

    template <class M>
    static MethodBytes Bytes(M method) {
        static_assert(sizeof(M) <= sizeof(MethodBytes), "member function pointer too large");
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }

    template <class T, class M>
    static void CallMember(const Handler& h, Args&... args) {
        M method;
        std::memcpy(&method, h.method.data(), sizeof(M));
        (static_cast<T*>(const_cast<void*>(h.obj))->*method)(args...);
    }

    static void CallFunction(const Handler& h, Args&... args) { (*h.fn)(args...); }

    template <class T, class M>
    void AddMember(T* obj, M method) {
        Handler h;
        h.id = List::NextId(*_list);
        h.obj = obj;
        h.type = TypeTag<std::remove_const_t<T>>();
        h.method = Bytes(method);
        h.call = &CallMember<T, M>;
        _list->handlers.push_back(std::move(h));
    }

    template <class T, class M>
    bool RemoveMember(T* obj, M method) {
        const void* type = TypeTag<std::remove_const_t<T>>();
        const MethodBytes bytes = Bytes(method);
        auto& handlers = _list->handlers;
        for (std::size_t i = handlers.size(); i-- > 0;) {
            const Handler& h = handlers[i];
            if (h.id != 0 && h.fn == nullptr && h.obj == obj && h.type == type &&
                h.method == bytes) {
                _list->Kill(i);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<List> _list;
};

}  // namespace Engine
