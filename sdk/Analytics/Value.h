#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace Sdk::Analytics {

// A parameter value of any of the kinds the analytics services accept.
using Value = std::variant<std::string, std::int64_t, double, bool>;

// "string", "int", "double" or "bool": how the services' files name a value's kind.
std::string_view TypeName(const Value& value);
// The value as text: decimal for numbers (shortest form that reads back the same), "true" or
// "false".
std::string ToText(const Value& value);
nlohmann::ordered_json ToJson(const Value& value);

}  // namespace Sdk::Analytics
