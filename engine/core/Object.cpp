/*
 * Gives each object its name and instance id, and cuts the Refs to it when it dies. It also holds
 * the log that Ref's copy constructor writes to while one is set.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Engine {

namespace {
std::uint64_t g_nextInstanceId = 1;

std::vector<Detail::RefCopyRecord>* g_copyLog = nullptr;
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)), _instanceId(g_nextInstanceId++) {}

Object::Object(const Object& other) : Object(other._name) {}

Object::~Object() {
    if (_handle) _handle->object = nullptr;
}

// The memory stays valid after this call; clearing the shared handle makes every Ref read null at
// once, before the object is freed.
void Object::MarkDestroyed() {
    _destroyed = true;
    if (_handle) _handle->object = nullptr;
}

std::string DemangledTypeName(const char* mangled) {
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : mangled;
    // A failed demangling leaves name null, which free accepts.
    std::free(name);
    // The original engine shows the bare class name.
    if (auto pos = result.rfind("::"); pos != std::string::npos) result = result.substr(pos + 2);
    return result;
}

namespace Detail {

bool CopyLogActive() { return g_copyLog != nullptr; }

void RecordRefCopy(void* ref, RemapThunk thunk) {
    if (g_copyLog) g_copyLog->push_back({ref, thunk});
}

void SetRefCopyLog(std::vector<RefCopyRecord>* log) { g_copyLog = log; }

}  // namespace Detail

}  // namespace Engine
