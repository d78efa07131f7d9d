#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Object;

// Raised when a destroyed object is used through a Ref; the frame loop logs it and goes on.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct ObjectHandle {
    Object* object = nullptr;
};
}  // namespace Detail

// Base of scene objects and components: a name, an instance id, a handle that Refs share.
class Object {
public:
    virtual ~Object();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::uint64_t GetInstanceID() const { return _instanceId; }

    // False from the moment destruction began (the original's "destroyed equals null").
    bool IsAlive() const { return !_destroyed; }

protected:
    Object();
    explicit Object(std::string name);
    // A copy gets a new identity; only the name travels.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    void MarkDestroyed();

private:
    template <class T>
    friend class Ref;
    friend class ObjectRegistry;

    // The handle, made by the first Ref to a live object: most objects never get one.
    const std::shared_ptr<Detail::ObjectHandle>& Handle() const {
        if (!_handle)
            _handle = std::make_shared<Detail::ObjectHandle>(
                Detail::ObjectHandle{const_cast<Object*>(this)});
        return _handle;
    }

    std::string _name;
    std::uint64_t _instanceId;
    bool _destroyed = false;
    mutable std::shared_ptr<Detail::ObjectHandle> _handle;
};

namespace Detail {
// While a hierarchy is being copied, every Ref copied is recorded so it can be pointed at the
// copy of its target afterwards. Component copy constructors must not make temporary Refs.
class RemapTable {
public:
    virtual Object* Find(Object* original) const = 0;

protected:
    ~RemapTable() = default;
};
using RemapThunk = void (*)(void* ref, const RemapTable& table);
struct RefCopyRecord {
    void* ref;
    RemapThunk thunk;
};
// Starts recording Ref copies into log; nullptr stops.
void SetRefCopyLog(std::vector<RefCopyRecord>* log);
void RecordRefCopy(void* ref, RemapThunk thunk);
bool CopyLogActive();
}  // namespace Detail

// A weak handle to a scene object or component. Reads as null once the object is destroyed;
// dereferencing a dead Ref throws MissingReferenceException.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object && object->IsAlive()) {
            _handle = static_cast<const Object*>(object)->Handle();
            _ptr = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref(const Ref& other) : _handle(other._handle), _ptr(other._ptr) {
        if (Detail::CopyLogActive()) Detail::RecordRefCopy(this, &Ref::Remap);
    }
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(Ref&& other) noexcept = default;

    // The live object, or nullptr.
    T* Get() const { return Alive() ? _ptr : nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    explicit operator bool() const { return Alive(); }
    bool operator==(std::nullptr_t) const { return !Alive(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    // Get() == other, with the pointers compared before the liveness (a live Ref's _ptr is set).
    bool operator==(const T* other) const { return other ? _ptr == other && Alive() : !Alive(); }

    void Reset() {
        _handle.reset();
        _ptr = nullptr;
    }

    // True when this Ref once pointed at an object that has since been destroyed.
    bool IsDangling() const { return _handle && !Alive(); }

private:
    // The copy has the same dynamic type as the original, so T sits at the same offset inside
    // it; this keeps Ref<T> copyable where T is only forward-declared.
    static void Remap(void* self, const Detail::RemapTable& table) {
        auto* ref = static_cast<Ref*>(self);
        Object* target = ref->_handle ? ref->_handle->object : nullptr;
        if (!target) return;
        Object* copy = table.Find(target);
        if (!copy) return;
        auto offset = reinterpret_cast<const char*>(ref->_ptr) - reinterpret_cast<const char*>(target);
        ref->_handle = copy->Handle();
        ref->_ptr = reinterpret_cast<T*>(reinterpret_cast<char*>(copy) + offset);
    }

    bool Alive() const { return _handle && _handle->object && _handle->object->IsAlive(); }
    T& Checked() const {
        if (!Alive()) {
            throw MissingReferenceException(
                _handle ? "The object of type '" + TypeName() +
                              "' has been destroyed but you are still trying to access it."
                        : "The variable of type '" + TypeName() + "' has not been assigned.");
        }
        return *_ptr;
    }
    static std::string TypeName();

    std::shared_ptr<Detail::ObjectHandle> _handle;
    T* _ptr = nullptr;
};

std::string DemangledTypeName(const char* mangled);

template <class T>
std::string Ref<T>::TypeName() {
    return DemangledTypeName(typeid(T).name());
}

}  // namespace Engine
