#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace Engine {

// An object template (the original's prefab) is a builder: a named function that creates a
// hierarchy with its components and authored values under a parent.
class ObjectTemplate {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : _name(std::move(name)), _builder(std::make_shared<Builder>(std::move(builder))) {}

    const std::string& name() const { return _name; }
    bool IsValid() const { return _builder && *_builder; }
    explicit operator bool() const { return IsValid(); }

    // Builds the hierarchy; Awake/OnEnable run once the whole of it exists.
    GameObject* Build(Transform* parent) const;

private:
    std::string _name;
    std::shared_ptr<Builder> _builder;
};

// A template whose root carries a component of type T (a "Building template").
template <class T>
class Template : public ObjectTemplate {
public:
    Template() = default;
    Template(std::string name, Builder builder) : ObjectTemplate(std::move(name), std::move(builder)) {}
    explicit Template(ObjectTemplate base) : ObjectTemplate(std::move(base)) {}
};

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

template <class T>
T* Instantiate(const Template<T>& objectTemplate, Transform* parent = nullptr) {
    GameObject* root = Instantiate(static_cast<const ObjectTemplate&>(objectTemplate), parent);
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace Engine
