// The kernel's JSON reader on its own: what it accepts and reads each value
// as, and the message of what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "design_error.h"
#include "document.h"
#include "quote.h"

namespace {

// A value written so that its kind shows: u5 and s-5 for unsigned and
// signed integers, f<text> for a float, strings and keys as quote shows them.
std::string shown(const kelv::JsonValue& v)
{
    using Kind = kelv::JsonValue::Kind;
    std::string out;
    switch (v.kind()) {
    case Kind::null:
    // The text is the literal itself: null, true or false.
    case Kind::boolean: return std::string(v.text());
    case Kind::signed_integer: return "s" + std::to_string(v.as_int64());
    case Kind::unsigned_integer: return "u" + std::to_string(v.as_uint64());
    // This is the spelling in the source, not the converted number, so 1E+2 stays 1E+2. A float
    // case therefore proves the kind and the acceptance, not the double's value.
    case Kind::floating: return "f" + std::string(v.text());
    case Kind::string: return kelv::quote(v.string());
    case Kind::array:
        // `out` is empty just before the first element, since shown never returns an empty string,
        // so commas fall between elements.
        for (const kelv::JsonValue& e : v.elements()) out += (out.empty() ? "" : ",") + shown(e);
        return "[" + out + "]";
    case Kind::object:
        // Members appear in the order members() yields them, which the first accepted case expects
        // to be sorted by key, not the order of the text.
        for (const auto& [key, value] : v.members())
            out += (out.empty() ? "" : ",") + kelv::quote(key) + ":" + shown(value);
        return "{" + out + "}";
    }
    // Reached just for a kind that none of the cases names; no expected text contains it as a
    // value.
    return "?";
}

// Turns both outcomes into one string, so accepted and refused texts can share the same table
// form. An exception of another type is not caught here and fails the test.
std::string read(const std::string& text)
{
    try {
        // The document is a temporary that lives until the end of this full expression, so shown
        // can walk its root and return a string of its own. The name "f" is what the error
        // messages start with.
        return shown(kelv::parse_document("f", text).root());
    } catch (const kelv::DesignDataError& e) {
        return e.what();
    }
}

// Builds the deeply nested texts and their expected paths; a count of 0 gives an empty string.
std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int k = 0; k < count; ++k) out += text;
    return out;
}

struct Case {
    const char* what;
    // A std::string can hold a NUL byte, but then needs an explicit length, as in
    // std::string("[1]\0", 4); the bare literal would end at the NUL.
    std::string text;
    std::string read;  // shown(), or the error
};

TEST(JsonReader, ReadsWhatItAccepts)
{
    const Case cases[] = {
        {"members in key order", R"({"b": 1, "a": [true, false, null], "": {}})",
         R"({'':{},'a':[true,false,null],'b':u1})"},
        {"white space, a byte order mark", "\xef\xbb\xbf \t\r\n[ ] \n", "[]"},
        {"simple escapes", R"(["\"\\\/\b\f\n\r\t"])", R"(['"\x5c/\x08\x0c\x0a\x0d\x09'])"},
        {"unicode escapes, a surrogate pair, U+0000", R"(["\u00e9\u20AC\ud83d\ude00\u0000"])",
         R"(['\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x00'])"},
        {"UTF-8 at the edges of its ranges", "[\"\xc2\x80\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\x7f\"]",
         R"(['\xc2\x80\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\x7f'])"},
        {"a key with escapes", R"({"a\u0062\n": 1})", R"({'ab\x0a':u1})"},
        {"integers at the edges", "[0, -0, 18446744073709551615, -9223372036854775808, 9223372036854775808]",
         "[u0,s0,u18446744073709551615,s-9223372036854775808,u9223372036854775808]"},
        {"integers past the edges are floats", "[18446744073709551616, -9223372036854775809]",
         "[f18446744073709551616,f-9223372036854775809]"},
        {"floats", "[1.5, -0.0, 1E+2, 2e-3, 1e-400, 1.7976931348623157e308, 0e999999999999]",
         "[f1.5,f-0.0,f1E+2,f2e-3,f1e-400,f1.7976931348623157e308,f0e999999999999]"},
        {"nested 64 deep", repeated("[", 64) + repeated("]", 64), repeated("[", 64) + repeated("]", 64)},
    };
    // EXPECT lets the loop go on after a mismatch, and `what` names the case that failed.
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.read) << c.what;
}

TEST(JsonReader, RefusesWhatItDoesNotAccept)
{
    // Common start of the syntax errors. An empty file, a repeated key and too deep nesting are
    // reported without it.
    const std::string bad = "f: malformed JSON: ";
    std::string many_keys;
    // Each member ends in a comma, so the second "k3" can follow directly. It comes 36 keys after
    // the first, so comparing neighbours in the text would not find it.
    for (int k = 0; k < 40; ++k) many_keys += "\"k" + std::to_string(k) + "\": 0, ";
    // Offsets count bytes from 0 and point at the first byte that cannot fit: in [01] the number
    // ends after 0, so the 1 at offset 2 stands where a comma should be. For a bad escape or UTF-8
    // sequence the offset is that of its first byte. A long number is quoted up to 256 bytes, here
    // a 1 and 255 zeros. Paths name the enclosing value: the 65th list lies under 64 indexes, a 0
    // and 63 times /0. Those nested texts are never closed, so the depth error must come before
    // the end of the text is noticed.
    const Case cases[] = {
        {"nothing", "", "f: empty file"},
        {"white space only", " \n\t\v", "f: empty file"},
        {"a NUL byte", std::string("[1]\0", 4), bad + "a NUL byte at offset 3"},
        {"cut short", "[", bad + "the text ends at offset 1, where a value should be"},
        {"an open list", "[1", bad + "the text ends at offset 2, where ',' or ']' should be"},
        {"an open object", "{\"a\": 1 ", bad + "the text ends at offset 8, where ',' or '}' should be"},
        {"a comma too many", "[1,]", bad + "']' at offset 3, where a value should be"},
        {"no comma", "[1 2]", bad + "'2' at offset 3, where ',' or ']' should be"},
        {"no colon", "{\"a\" 1}", bad + "'1' at offset 5, where ':' should be"},
        {"a key that is no string", "{1: 2}", bad + "'1' at offset 1, where a key should be"},
        {"a comma before the end", "{\"a\": 1,}", bad + "'}' at offset 8, where a key should be"},
        {"a second document", "[1] {}", bad + "'{' at offset 4, where the text should end"},
        {"a misspelt literal", "[nul]", bad + "'nul' at offset 1, where a value should be"},
        {"a word", "{\"a\": kelvengine}", bad + "'kelvengine' at offset 6, where a value should be"},
        {"a partial byte order mark", "\xef\xbb[]", bad + "'\\xef' at offset 0, where a value should be"},
        {"an open string", "[\"abc", bad + "the string at offset 1 has no closing quote"},
        {"a control byte", "[\"a\nb\"]", bad + "control byte '\\x0a' in a string at offset 3"},
        {"an unknown escape", R"(["\q"])", bad + "unknown escape sequence in a string at offset 2"},
        {"a short unicode escape", R"(["\u12g4"])", bad + "\\u without four hexadecimal digits in a string at offset 2"},
        {"a lone low surrogate", R"(["\udc00"])",
         bad + "a low surrogate \\udc00 without a high one before it at offset 2"},
        {"a lone high surrogate", R"(["\ud800x"])",
         bad + "a high surrogate \\ud800 without a low one after it at offset 2"},
        {"a high surrogate before no low one", R"(["\uD800\u0041"])",
         bad + "a high surrogate \\uD800 without a low one after it at offset 2"},
        {"an overlong encoding", "[\"\xc0\xaf\"]", bad + "ill-formed UTF-8 byte '\\xc0' in a string at offset 2"},
        {"an encoded surrogate", "[\"\xed\xa0\x80\"]", bad + "ill-formed UTF-8 byte '\\xed' in a string at offset 2"},
        {"above U+10FFFF", "[\"\xf4\x90\x80\x80\"]", bad + "ill-formed UTF-8 byte '\\xf4' in a string at offset 2"},
        {"a sequence cut short", "[\"\xe2\x82\"]", bad + "ill-formed UTF-8 byte '\\xe2' in a string at offset 2"},
        {"a leading zero", "[01]", bad + "'1' at offset 2, where ',' or ']' should be"},
        {"a lone minus", "[-]", bad + "no digit after '-' at offset 2"},
        {"no fraction digit", "[1.]", bad + "no digit after '1.' at offset 3"},
        {"no exponent digit", "[1e+]", bad + "no digit after '1e+' at offset 4"},
        {"a leading point", "[.5]", bad + "'.' at offset 1, where a value should be"},
        {"a plus sign", "[+1]", bad + "'+' at offset 1, where a value should be"},
        {"beyond a double", "[1.8e308]", bad + "number '1.8e308' at offset 1 is beyond the range of a double"},
        {"beyond a double below zero", "[-1e309]", bad + "number '-1e309' at offset 1 is beyond the range of a double"},
        {"an integer of 310 digits", "[1" + std::string(309, '0') + "]",
         bad + "number '1" + std::string(255, '0') + "...' (310 bytes) at offset 1 is beyond the range of a double"},
        {"a key twice", R"({"a": 1, "b": {"c": 1, "c": 2}})", "f: at 'b': key 'c' given twice"},
        {"a key twice once decoded", R"({"a": 1, "\u0061": 2})", "f: key 'a' given twice"},
        {"a key twice among many", "[{" + many_keys + "\"k3\": 1}]", "f: at '0': key 'k3' given twice"},
        {"nested 65 deep", repeated("[", 65), "f: at '0" + repeated("/0", 63) + "': nesting deeper than 64 levels"},
        {"nested 65 deep in lists and objects", repeated("[0, {\"k\": ", 32) + "[",
         "f: at '1/k" + repeated("/1/k", 31) + "': nesting deeper than 64 levels"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text), c.read) << c.what;
}

// Asks values for things their kind does not have; the answer is null, false, empty or 0 rather
// than an error.
TEST(JsonReader, AnswersForAnyKindOfValue)
{
    // The document is kept in a variable because `root` and the values below are references
    // reached through it.
    const kelv::JsonDocument doc = kelv::parse_document("f", R"({"list": [1, "s"], "n": 5})");
    const kelv::JsonValue& root = doc.root();
    // Fatal on failure, as the pointer from the same lookup is dereferenced below.
    ASSERT_NE(root.find("list"), nullptr);
    // A key must match in full; a prefix of an existing one finds nothing.
    EXPECT_EQ(root.find("lis"), nullptr);
    EXPECT_EQ(root.size(), 2u);
    const kelv::JsonValue& list = *root.find("list");
    EXPECT_EQ(list.find("list"), nullptr) << "a list has no members";
    EXPECT_TRUE(list[1].is_string("s"));
    // The element is the integer 1, so is_string is false even though its digits match.
    EXPECT_FALSE(list[0].is_string("1"));
    const kelv::JsonValue& n = *root.find("n");
    // A number yields empty ranges, so a caller may loop over elements or members without checking
    // the kind first.
    EXPECT_TRUE(n.elements().empty());
    EXPECT_TRUE(n.members().empty());
    EXPECT_EQ(n.size(), 0u);
}

}  // namespace
