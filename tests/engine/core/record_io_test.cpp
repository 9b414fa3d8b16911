/*
 * Feeds parse_record and dump_record text that is too deep, out of range, broken or very long, and
 * checks what comes back. Values that cannot be held turn into null or a replacement character and
 * the rest of the record stays, while bad syntax or excess depth discards the whole and fills in a
 * reason.
 */
#include "engine/core/record_io.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/utf8.h"

namespace zd {
namespace {

// Gives inner wrapped in depth arrays: nested(2) is [[1]].
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(RecordIo, NestingIsCappedWithAReason) {
    EXPECT_TRUE(parse_record(nested(MAX_RECORD_DEPTH)).is_array());
    for (int depth : {MAX_RECORD_DEPTH + 1, 52500}) {
        std::string why;
        EXPECT_TRUE(parse_record(nested(depth), &why).is_discarded()) << depth;
        EXPECT_EQ(why, "nested deeper than 64 levels") << depth;
    }
    // The outer array is one level and the nested part MAX_RECORD_DEPTH - 1, which just fits;
    // counting the brackets in the text as well would break the limit.
    EXPECT_TRUE(parse_record("[\"[[[[[[\", " + nested(MAX_RECORD_DEPTH - 1) + "]").is_array())
        << "brackets inside a text are no nesting";
}

TEST(RecordIo, ValuesBeyondReachBecomeNullAndTheRestStays) {
    struct Case {
        const char* name;
        std::string text;
        std::string want;  // JSON of the record read
    };
    // 184467440737095516150 is ten times the largest unsigned 64-bit integer, so it is read as a
    // double. A surrogate is replaced only when it has no partner, and a reversed pair counts as
    // two lone ones.
    const Case cases[] = {
        {"number overflow", R"({"a": 1e999, "b": 2})", R"({"a": null, "b": 2})"},
        {"negative overflow", R"({"a": -1e999})", R"({"a": null})"},
        {"underflow is zero", R"({"a": 1e-999})", R"({"a": 0.0})"},
        {"ten thousand digits", "{\"a\": " + std::string(10000, '9') + ", \"b\": true}", R"({"a": null, "b": true})"},
        {"integer past 64 bits is a fraction", R"({"a": 184467440737095516150})", R"({"a": 1.8446744073709552e20})"},
        {"lone high surrogate", R"({"a": "x\ud800y"})", R"({"a": "x\ufffdy"})"},
        {"lone low surrogate in a key", R"({"\udc00": 1})", R"({"\ufffd": 1})"},
        {"high surrogate at the end", R"(["\ud83d"])", R"(["\ufffd"])"},
        {"reversed pair", R"(["\ude00\ud83d"])", R"(["\ufffd\ufffd"])"},
        {"pair kept", R"(["\ud83d\ude00"])", R"(["\ud83d\ude00"])"},
        {"escaped backslash before u", R"(["\\ud800"])", R"(["\\ud800"])"},
        {"digits in a text untouched", R"(["1e999"])", R"(["1e999"])"},
        {"key given twice keeps its place and the last value", R"({"a": 1, "b": 2, "a": 3})", R"({"a": 3, "b": 2})"},
    };
    for (const Case& c : cases) {
        std::string why;
        const Record r = parse_record(c.text, &why);
        ASSERT_FALSE(r.is_discarded()) << c.name << ": " << why;
        EXPECT_EQ(r, Record::parse(c.want)) << c.name << ": " << r.dump();
    }
}

TEST(RecordIo, BrokenTextIsDiscardedWithAReason) {
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "nul", "[\"\\u12\"]", "{} x"}) {
        std::string why;
        EXPECT_TRUE(parse_record(text, &why).is_discarded()) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(RecordIo, ManyKeysOfOneRecordAreReadInOrder) {
    std::string text = "{";
    for (int i = 0; i < 100000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    // k5 comes a second time: its value becomes -5, but the size stays 100000 and it remains sixth
    // in order.
    text += ",\"k5\":-5}";
    const Record r = parse_record(text);
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(r.size(), 100000u);
    EXPECT_EQ(r.begin().key(), "k0");
    EXPECT_EQ(r["k99999"], 99999);
    EXPECT_EQ(r["k5"], -5);
    EXPECT_EQ(std::next(r.begin(), 5).key(), "k5");
}

TEST(RecordIo, WritingNeverThrowsOnBrokenText) {
    // The bytes ED A0 80 encode a surrogate and FF never occurs in UTF-8, so both a value and a
    // key are invalid.
    Record r = {{"name", std::string("a\xED\xA0\x80")}, {std::string("\xFF"), 1}};
    std::string text;
    EXPECT_NO_THROW(text = dump_record(r, 1, '\t'));
    EXPECT_TRUE(utf8_valid(text));
    EXPECT_TRUE(parse_record(text).is_object());
}

}  // namespace
}  // namespace zd
