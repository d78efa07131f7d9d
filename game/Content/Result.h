#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Content {

// A value or the reason there is none; loaders hand errors back instead of throwing.
template <class T>
class Result {
public:
    static Result Ok(T value) {
        Result r;
        r._value.emplace(std::move(value));
        return r;
    }
    static Result Fail(std::string error) {
        Result r;
        r._error = std::move(error);
        return r;
    }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *_value; }
    T& value() { return *_value; }
    const std::string& error() const { return _error; }

private:
    Result() = default;
    std::optional<T> _value;
    std::string _error;
};

}  // namespace Content
