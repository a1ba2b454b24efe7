// json_tree.h - a JSON document as parse_document (document.h) reads it: a
// compact read-only tree whose strings lie in the document's own copy of
// the text.
#ifndef KELV_JSON_TREE_H
#define KELV_JSON_TREE_H

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "check.h"

namespace kelv {

struct JsonMember;

// One value of a document, valid while its JsonDocument lives. A number
// keeps its text as written; an integer its value too: without a minus sign
// it is unsigned (0 to 2^64 - 1), with one signed (down to -2^63); any
// other number is a float (the readers take none).
class JsonValue {
public:
    enum class Kind : uint8_t { null, boolean, signed_integer, unsigned_integer, floating, string, array, object };

    Kind kind() const { return kind_; }
    bool is_boolean() const { return kind_ == Kind::boolean; }
    bool is_number() const { return is_integer() || kind_ == Kind::floating; }
    // A signed or unsigned integer.
    bool is_integer() const { return kind_ == Kind::signed_integer || kind_ == Kind::unsigned_integer; }
    bool is_unsigned() const { return kind_ == Kind::unsigned_integer; }
    bool is_string() const { return kind_ == Kind::string; }
    bool is_array() const { return kind_ == Kind::array; }
    bool is_object() const { return kind_ == Kind::object; }

    bool boolean() const
    {
        KELV_ASSERT(is_boolean());
        return bits_ != 0;
    }
    // The integer's 64 bits: as_int64 reads an unsigned one above 2^63 - 1
    // as negative, as_uint64 a negative one as its two's complement.
    int64_t as_int64() const
    {
        KELV_ASSERT(is_integer());
        return static_cast<int64_t>(bits_);
    }
    uint64_t as_uint64() const
    {
        KELV_ASSERT(is_integer());
        return bits_;
    }
    // A string's bytes, escapes decoded.
    std::string_view string() const
    {
        KELV_ASSERT(is_string());
        return {text_, size_};
    }
    // Whether this is the string `s`.
    bool is_string(std::string_view s) const { return is_string() && string() == s; }
    // A number or literal as the document writes it.
    std::string_view text() const
    {
        KELV_ASSERT(!is_string() && !is_array() && !is_object());
        return {text_, size_};
    }

    // Elements of a list, members of an object; 0 for any other value.
    std::size_t size() const { return is_array() || is_object() ? size_ : 0; }
    bool empty() const { return size() == 0; }
    // A list's elements in document order; none for any other value.
    std::span<const JsonValue> elements() const
    {
        return {is_array() ? elements_ : nullptr, is_array() ? size_ : 0};
    }
    const JsonValue& operator[](std::size_t i) const
    {
        KELV_ASSERT(is_array() && i < size_);
        return elements_[i];
    }
    // An object's members in the order of their keys (bytes compared as
    // unsigned); none for any other value.
    inline std::span<const JsonMember> members() const;
    // The member `key` of an object; null if it has none or this is no object.
    inline const JsonValue* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

private:
    friend class JsonBuilder;

    const char* text_ = nullptr;  // string, number, literal
    uint32_t size_ = 0;           // bytes of text_, or elements or members
    Kind kind_ = Kind::null;
    union {
        uint64_t bits_ = 0;  // boolean, integer; while parsing: first child's index
        const JsonValue* elements_;
        const JsonMember* members_;
    };
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// Whether key `a` comes before key `b`: bytes compared as unsigned, the
// first one inline (most keys differ in it).
inline bool key_before(std::string_view a, std::string_view b)
{
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
}

std::span<const JsonMember> JsonValue::members() const
{
    return {is_object() ? members_ : nullptr, is_object() ? size_ : 0};
}

const JsonValue* JsonValue::find(std::string_view key) const
{
    const std::span<const JsonMember> all = members();
    const auto at = std::lower_bound(all.begin(), all.end(), key,
                                     [](const JsonMember& m, std::string_view k) { return key_before(m.key, k); });
    return at != all.end() && at->key == key ? &at->value : nullptr;
}

// A parsed document: its text (strings decoded in place) and its values.
class JsonDocument {
public:
    const JsonValue& root() const { return root_; }

private:
    friend class JsonBuilder;

    std::vector<char> text_;           // and a NUL byte after it
    std::vector<JsonValue> elements_;  // each list's elements in a row
    std::vector<JsonMember> members_;  // each object's members in a row
    JsonValue root_;
};

}  // namespace kelv

#endif  // KELV_JSON_TREE_H
