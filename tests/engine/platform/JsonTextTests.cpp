/*
 * Fixes which texts JsonText::Parse accepts and what its refusals say. Refused texts go through
 * one table that expects no value and a short error on one line, while the other tests cover the
 * depth limit from the allowed side and the cutting of long values for messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JsonText.h"

namespace {

using Engine::JsonText;

// Nested(2, "[", "]") gives "[[]]". With an opener that ends in a key, the innermost value is
// missing, so such a text serves only where the depth limit stops the parser first.
std::string Nested(int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonTextTest, RefusesWhatPlainParsingLetsThroughOrCrashesOn) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // The NUL case passes its length, 8 + 1 + 8 = 17 bytes, because a plain literal would end at
    // the NUL. Its position is counted from zero, hence byte 8.
    const Case cases[] = {
        {"a number beyond a double", R"({"CurrentLevel": 1e400})",
         "not valid JSON: number overflow parsing '1e400'"},
        {"arrays 60 000 deep", Nested(60000, "[", "]"), "/0/0/0/0"},
        {"arrays one level too deep", Nested(JsonText::MaxDepth + 1, "[", "]"),
         "nested deeper than 64 levels"},
        {"objects too deep", R"({"a": )" + Nested(100, R"({"b": )", "}") + "}", "/a/b/b/b/b/b/b/b"},
        {"a key given twice", R"({"cameraSize": 6, "cameraSize": 7})", "/cameraSize: given twice"},
        {"a key given twice deeper down", R"({"bots": [{"x": 1}, {"red": 1, "red": 2}]})",
         "/bots/1/red: given twice"},
        {"bytes after a NUL", std::string("{\"a\": 1}\0{\"a\": 2}", 17),
         "not valid JSON: a NUL byte at byte 8"},
        {"broken text", R"({"a": )", "not valid JSON: "},
        // The path of a refusal is part of a one-line message of readable length.
        {"a key with a line break given twice", R"({"a\nb": 1, "a\nb": 2})", "/a\\nb: given twice"},
        {"long keys nested deep", Nested(100, "{\"" + std::string(1000, 'k') + "\": ", "}"),
         "/kkkkkkkk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = JsonText::Parse(c.text);
        EXPECT_FALSE(parsed.value.has_value());
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        EXPECT_LT(parsed.error.size(), 300u) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
}

TEST(JsonTextTest, ReadsOrdinaryFilesUpToTheDepthLimit) {
    // The limit is inclusive: MaxDepth levels parse here, while one more is refused in the table
    // above.
    const auto deepest = JsonText::Parse(Nested(JsonText::MaxDepth, "[", "]"));
    EXPECT_TRUE(deepest.value.has_value()) << deepest.error;
    // The same key in two objects is no duplicate.
    const auto parsed = JsonText::Parse(R"({"a": {"x": 1}, "b": [{"x": 2}, {"x": 3}], "x": 4})");
    ASSERT_TRUE(parsed.value.has_value()) << parsed.error;
    EXPECT_EQ((*parsed.value)["b"][1]["x"], 3);
}

// Limits count bytes. "aé" takes three, so a cut after two would fall inside the é, and the whole
// letter goes.
TEST(JsonTextTest, QuotesOnlyAShortPrefixOfAHugeValue) {
    const auto parsed = JsonText::Parse("[\"" + std::string(100000, 'x') + "\"]");
    ASSERT_TRUE(parsed.value.has_value());
    // The limit of 10 covers the bracket, the quote and eight letters; the dots come on top.
    EXPECT_EQ(JsonText::Quote(*parsed.value, 10), "[\"xxxxxxxx...");
    // A long token in a syntax error is cut as well.
    const auto broken = JsonText::Parse("[\"" + std::string(100000, 'x'));
    EXPECT_LT(broken.error.size(), 300u);
    // A text from the file is escaped: a line break stays on one line.
    EXPECT_EQ(JsonText::QuoteText("a\nb"), R"("a\nb")");
    // A cut never splits a UTF-8 sequence.
    EXPECT_EQ(JsonText::Shorten("aé", 2), "a...");
}

}  // namespace
