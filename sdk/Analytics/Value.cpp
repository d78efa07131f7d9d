/*
 * Turns a Value into the name of its kind, its text or its JSON form by visiting the variant.
 */
#include "sdk/Analytics/Value.h"

#include <fmt/format.h>

namespace Sdk::Analytics {

namespace {

// Joins the lambdas' call operators into one visitor. The type held picks the exact match, so a
// bool reaches the bool lambda and not the integer one.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets the template arguments be deduced from the lambdas.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

std::string_view TypeName(const Value& value) {
    return std::visit(Overloaded{[](const std::string&) { return std::string_view("string"); },
                                 [](std::int64_t) { return std::string_view("int"); },
                                 [](double) { return std::string_view("double"); },
                                 [](bool) { return std::string_view("bool"); }},
                      value);
}

std::string ToText(const Value& value) {
    return std::visit(Overloaded{[](const std::string& text) { return text; },
                                 [](std::int64_t number) { return fmt::format("{}", number); },
                                 [](double number) { return fmt::format("{}", number); },
                                 [](bool flag) { return std::string(flag ? "true" : "false"); }},
                      value);
}

nlohmann::ordered_json ToJson(const Value& value) {
    // The held type carries over: 5 becomes a number, "5" a string.
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace Sdk::Analytics
