// parse_document: the strict JSON reader of design data. One pass over the
// text with the open lists and objects on a stack of their own, so nothing
// recurses; the tree is built bottom-up: the children of a list or object
// wait in a list of the open containers' children and are stored in a row
// when it closes.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "design_error.h"
#include "design_limits.h"
#include "document.h"
#include "name_index.h"
#include "quote.h"

namespace kelv {

namespace {

// The bytes that a string holds as they are: printable ASCII and DEL, but
// the quote and the backslash.
constexpr std::array<bool, 256> plain_bytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Whether a string holds `c` as it is.
bool plain(char c)
{
    return plain_bytes[static_cast<unsigned char>(c)];
}

// Whether `c` is a decimal digit.
bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// The length of the well-formed UTF-8 sequence at `s` whose first byte is
// 0x80 or above, none of it at `end` or after; 0 if it is ill-formed
// (overlong, a surrogate, above U+10FFFF, cut short).
std::size_t utf8_length(const char* s, const char* end)
{
    const auto byte = [s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(0);
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    std::size_t n = 0;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) low = 0xa0;
        if (c == 0xed) high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) low = 0x90;
        if (c == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - s) < n || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return n;
}

// The value of the four hexadecimal digits at `s`; -1 if there are none.
long hex4(const char* s, const char* end)
{
    if (end - s < 4) return -1;
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = s[i];
        const int d = digit(c) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

// Writes `code` (at most U+10FFFF) as UTF-8 at `out`; returns its end.
char* put_utf8(char* out, uint32_t code)
{
    const auto put = [&out](uint32_t byte) { *out++ = static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xc0 | code >> 6);
        put(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        put(0xe0 | code >> 12);
        put(0x80 | (code >> 6 & 0x3f));
        put(0x80 | (code & 0x3f));
    } else {
        put(0xf0 | code >> 18);
        put(0x80 | (code >> 12 & 0x3f));
        put(0x80 | (code >> 6 & 0x3f));
        put(0x80 | (code & 0x3f));
    }
    return out;
}

// Whether the number `text` (of the JSON grammar) lies beyond the range of
// a double. Its size comes from its digits and exponent: it lies in
// [10^(m-1), 10^m), m counted with saturation, so that no exponent of
// millions of digits overflows; only m = 309 needs the exact conversion.
bool beyond_double(std::string_view text)
{
    constexpr int64_t saturated = int64_t{1} << 40;
    std::size_t i = text[0] == '-' ? 1 : 0;
    int64_t m = 0;
    bool nonzero = false;
    for (; i < text.size() && digit(text[i]); ++i) {
        if (nonzero) ++m;
        if (!nonzero && text[i] != '0') nonzero = true, m = 1;
    }
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && digit(text[i]); ++i) {
            if (!nonzero && text[i] != '0') nonzero = true;
            if (!nonzero) --m;
        }
    if (!nonzero) return false;  // zero
    if (i < text.size()) {       // the exponent
        ++i;
        const bool down = text[i] == '-';
        if (text[i] == '+' || text[i] == '-') ++i;
        int64_t e = 0;
        for (; i < text.size(); ++i) e = std::min(saturated, e * 10 + (text[i] - '0'));
        m += down ? -e : e;
    }
    if (m != 309) return m > 309;
    double value = 0;
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range;
}

}  // namespace

// Reads one document into a JsonDocument (a friend of its values).
class JsonBuilder {
public:
    // The document of `text`.
    static JsonDocument parse(const std::string& file, std::string_view text)
    {
        JsonDocument doc;
        doc.text_.reserve(text.size() + 1);
        doc.text_.assign(text.begin(), text.end());
        doc.text_.push_back('\0');  // ends every scan: the text holds no NUL byte
        JsonBuilder(file, doc).read();
        return doc;
    }

private:
    JsonBuilder(const std::string& file, JsonDocument& doc)
        : file_(file), doc_(doc), begin_(doc.text_.data()), end_(begin_ + doc.text_.size() - 1), p_(begin_)
    {
    }

    // Reads the document and links each list and object to its children,
    // once all are stored.
    void read()
    {
        static constexpr char bom[] = "\xef\xbb\xbf";
        if (end_ - p_ >= 3 && std::equal(bom, bom + 3, p_)) p_ += 3;
        bool value_next = true;  // else: what follows a value
        for (;;) {
            if (value_next) {
                value_next = false;
                skip_space();
                const char c = *p_;
                if (c != '[' && c != '{') {
                    place(scalar());
                    continue;
                }
                open(c == '{');
                ++p_;
                skip_space();
                if (*p_ == (c == '{' ? '}' : ']')) {
                    ++p_;
                    close();
                } else if (c == '{') {
                    key();
                    value_next = true;
                } else {
                    value_next = true;
                }
                continue;
            }
            if (depth_ == 0) break;
            skip_space();
            const bool object = levels_[depth_ - 1].object;
            if (*p_ == ',') {
                ++p_;
                if (object) key();
                value_next = true;
            } else if (*p_ == (object ? '}' : ']')) {
                ++p_;
                close();
            } else {
                expected(object ? "',' or '}' should be" : "',' or ']' should be");
            }
        }
        skip_space();
        if (p_ != end_) expected("the text should end");
        link(doc_.root_);
        for (JsonValue& v : doc_.elements_) link(v);
        for (JsonMember& m : doc_.members_) link(m.value);
    }

    // An open list or object.
    struct Level {
        bool object;
        uint32_t start;  // its first child in elements_ or members_
    };

    // From this many keys on, an object finds a key given twice by hashing
    // (hashed), before by comparing (listed).
    static constexpr std::size_t hashed_keys = 16;

    // Fails for text that is no JSON document.
    [[noreturn]] void fail(const std::string& what) const
    {
        throw DesignDataError(file_, "", "malformed JSON: " + what);
    }

    // "at offset <n>" of `place` in the text.
    std::string at(const char* place) const
    {
        return "at offset " + std::to_string(place - begin_);
    }

    // Fails for what stands at p_ (a word, or one byte), where `where`.
    [[noreturn]] void expected(const char* where) const
    {
        if (p_ == end_) fail("the text ends " + at(p_) + ", where " + where);
        const char* e = p_;
        while (std::isalnum(static_cast<unsigned char>(*e)) || *e == '_') ++e;
        if (e == p_) ++e;
        fail(quote({p_, static_cast<std::size_t>(e - p_)}) + " " + at(p_) + ", where " + where);
    }

    // Fails naming the place of the value that the first `depth` open
    // levels lead to ("items/3/on"; none for the document itself).
    [[noreturn]] void fail_at_path(std::size_t depth, const std::string& what) const
    {
        std::string path;
        for (std::size_t i = 0; i < depth && path.size() <= limits::quoted_bytes; ++i) {
            // Level i's children end where those of the next level of its kind begin.
            const Level& level = levels_[i];
            std::size_t end = level.object ? members_.size() : elements_.size();
            for (std::size_t j = i + 1; j < depth_; ++j)
                if (levels_[j].object == level.object) {
                    end = levels_[j].start;
                    break;
                }
            if (i) path += '/';
            path += level.object ? std::string(members_[end - 1].key) : std::to_string(end - level.start);
        }
        throw DesignDataError(file_, "", (path.empty() ? "" : "at " + quote(path) + ": ") + what);
    }

    // Moves p_ past white space.
    void skip_space()
    {
        // Every byte that may follow is above the space: one test tells it.
        while (static_cast<unsigned char>(*p_) <= ' ' && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // Opens a list or object, at most limits::nesting deep.
    void open(bool object)
    {
        if (depth_ == limits::nesting)
            fail_at_path(depth_, "nesting deeper than " + std::to_string(limits::nesting) + " levels");
        levels_[depth_++] = {object, static_cast<uint32_t>(object ? members_.size() : elements_.size())};
    }

    // Closes the innermost list or object: its children, an object's in
    // key order, go to the document in a row, and it takes its place.
    void close()
    {
        const Level level = levels_[--depth_];
        JsonValue v;
        if (level.object) {
            const auto first = members_.begin() + level.start;
            const auto before = [](const JsonMember& a, const JsonMember& b) { return key_before(a.key, b.key); };
            if (!std::is_sorted(first, members_.end(), before)) std::sort(first, members_.end(), before);
            v.kind_ = JsonValue::Kind::object;
            v.size_ = static_cast<uint32_t>(members_.end() - first);
            v.bits_ = doc_.members_.size();
            doc_.members_.insert(doc_.members_.end(), first, members_.end());
            members_.erase(first, members_.end());
        } else {
            const auto first = elements_.begin() + level.start;
            v.kind_ = JsonValue::Kind::array;
            v.size_ = static_cast<uint32_t>(elements_.end() - first);
            v.bits_ = doc_.elements_.size();
            doc_.elements_.insert(doc_.elements_.end(), first, elements_.end());
            elements_.erase(first, elements_.end());
        }
        place(v);
    }

    // Puts a complete value where the value being read goes.
    void place(const JsonValue& v)
    {
        if (depth_ == 0)
            doc_.root_ = v;
        else if (levels_[depth_ - 1].object)
            members_.back().value = v;
        else
            elements_.push_back(v);
    }

    // A list's or object's children, once all are stored.
    void link(JsonValue& v) const
    {
        if (v.is_array()) v.elements_ = doc_.elements_.data() + v.bits_;
        if (v.is_object()) v.members_ = doc_.members_.data() + v.bits_;
    }

    // A key of the innermost object and the colon after it.
    void key()
    {
        skip_space();
        if (*p_ != '"') expected("a key should be");
        const std::string_view k = string();
        const uint32_t start = levels_[depth_ - 1].start;
        const std::size_t count = members_.size() - start;
        if (count < hashed_keys ? listed(start, k) : !hashed(start, k, count))
            fail_at_path(depth_ - 1, "key " + quote(k) + " given twice");
        members_.push_back({k, {}});
        skip_space();
        if (*p_ != ':') expected("':' should be");
        ++p_;
    }

    // Whether the members from `start` on have the key `k`.
    bool listed(uint32_t start, std::string_view k) const
    {
        for (std::size_t i = start; i < members_.size(); ++i) {
            const std::string_view other = members_[i].key;
            if (other.size() == k.size() && (k.empty() || other[0] == k[0]) && other == k) return true;
        }
        return false;
    }

    // Adds `k`, the key of member `count` of the innermost object (its
    // members from `start` on), to the object's index of keys; false if it
    // has the key already. From its hashed_keys-th key on, an object has an
    // index of its own.
    bool hashed(uint32_t start, std::string_view k, std::size_t count)
    {
        if (keys_.size() < depth_) keys_.resize(depth_);
        NameIndex& keys = keys_[depth_ - 1];
        const auto key_of = [&](uint32_t i) { return members_[start + i].key; };
        if (count == hashed_keys) {
            keys.reset(count);
            for (uint32_t i = 0; i < count; ++i) keys.insert(key_of(i), i, key_of);
        }
        return keys.insert(k, static_cast<uint32_t>(count), key_of) == NameIndex::none;
    }

    // The string, number or literal at p_.
    JsonValue scalar()
    {
        const char c = *p_;
        if (c == '"') {
            const std::string_view s = string();
            JsonValue v;
            v.kind_ = JsonValue::Kind::string;
            v.text_ = s.data();
            v.size_ = static_cast<uint32_t>(s.size());
            return v;
        }
        if (c == '-' || digit(c)) return number();
        struct Literal {
            std::string_view word;
            JsonValue::Kind kind;
            uint64_t bits;
        };
        static constexpr Literal literals[] = {
            {"true", JsonValue::Kind::boolean, 1}, {"false", JsonValue::Kind::boolean, 0}, {"null", JsonValue::Kind::null, 0}};
        for (const Literal& literal : literals) {
            const std::string_view word = literal.word;
            if (static_cast<std::size_t>(end_ - p_) >= word.size() && std::equal(word.begin(), word.end(), p_)) {
                JsonValue v;
                v.kind_ = literal.kind;
                v.bits_ = literal.bits;
                v.text_ = p_;
                v.size_ = static_cast<uint32_t>(word.size());
                p_ += word.size();
                return v;
            }
        }
        expected("a value should be");
    }

    // The string at p_ (its opening quote), decoded in place: the decoded
    // bytes are never more than the escaped ones.
    std::string_view string()
    {
        const char* const open = p_;
        char* const first = p_ + 1;
        char* out = first;
        char* in = first;
        for (;;) {
            char* const run = in;
            while (plain(*in)) ++in;
            if (out != run) std::copy(run, in, out);
            out += in - run;
            if (in == end_) fail("the string " + at(open) + " has no closing quote");
            const auto c = static_cast<unsigned char>(*in);
            if (c == '"') {
                p_ = in + 1;
                return {first, static_cast<std::size_t>(out - first)};
            }
            if (c == '\\') {
                escape(in, out);
            } else if (c < 0x20) {
                fail("control byte " + quote({in, 1}) + " in a string " + at(in));
            } else {
                const std::size_t n = utf8_length(in, end_);
                if (n == 0) fail("ill-formed UTF-8 byte " + quote({in, 1}) + " in a string " + at(in));
                std::copy(in, in + n, out);
                in += n;
                out += n;
            }
        }
    }

    // Decodes the escape at `in` to `out`; moves both past it.
    void escape(char*& in, char*& out) const
    {
        const char* const backslash = in;
        if (end_ - in < 2) fail("the string " + at(in) + " has no closing quote");
        const char c = in[1];
        in += 2;
        static constexpr std::string_view escaped = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
        if (const std::size_t k = escaped.find(c); k != std::string_view::npos) {
            *out++ = meant[k];
            return;
        }
        if (c != 'u') fail("unknown escape sequence in a string " + at(backslash));
        const auto hex = [&](const char* escape) {
            const long code = hex4(in, end_);
            if (code < 0) fail("\\u without four hexadecimal digits in a string " + at(escape));
            in += 4;
            return static_cast<uint32_t>(code);
        };
        uint32_t code = hex(backslash);
        if (code >= 0xdc00 && code <= 0xdfff)
            fail("a low surrogate \\u" + std::string(backslash + 2, 4) + " without a high one before it " +
                 at(backslash));
        if (code >= 0xd800 && code <= 0xdbff) {
            const char* const second = in;
            const bool pair = end_ - in >= 2 && in[0] == '\\' && in[1] == 'u';
            if (pair) in += 2;
            const uint32_t low = pair ? hex(second) : 0;
            if (low < 0xdc00 || low > 0xdfff)
                fail("a high surrogate \\u" + std::string(backslash + 2, 4) + " without a low one after it " +
                     at(backslash));
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        out = put_utf8(out, code);
    }

    // Fails for a number from `start` that lacks a digit at p_.
    [[noreturn]] void no_digit(const char* start) const
    {
        fail("no digit after " + quote({start, static_cast<std::size_t>(p_ - start)}) + " " + at(p_));
    }

    // The number at p_: an integer, unless it has a fraction or exponent or
    // lies beyond 64 bits; else a float.
    JsonValue number()
    {
        char* const start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        const auto digits = [&] {
            const char* const from = p_;
            while (digit(*p_)) ++p_;
            if (p_ == from) no_digit(start);
        };
        bool integral = true;
        if (*p_ == '0')
            ++p_;
        else
            digits();
        if (*p_ == '.') {
            ++p_;
            integral = false;
            digits();
        }
        if (*p_ == 'e' || *p_ == 'E') {
            ++p_;
            integral = false;
            if (*p_ == '+' || *p_ == '-') ++p_;
            digits();
        }
        JsonValue v;
        v.text_ = start;
        v.size_ = static_cast<uint32_t>(p_ - start);
        if (integral) {
            uint64_t magnitude = 0;
            bool fits = true;
            for (const char* d = start + negative; d != p_ && fits; ++d) {
                const unsigned n = static_cast<unsigned>(*d - '0');
                fits = magnitude <= (UINT64_MAX - n) / 10;
                magnitude = magnitude * 10 + n;
            }
            if (fits && (!negative || magnitude <= uint64_t{1} << 63)) {
                v.kind_ = negative ? JsonValue::Kind::signed_integer : JsonValue::Kind::unsigned_integer;
                v.bits_ = negative ? 0 - magnitude : magnitude;
                return v;
            }
        }
        const std::string_view text(start, v.size_);
        if (beyond_double(text)) fail("number " + quote(text) + " " + at(start) + " is beyond the range of a double");
        v.kind_ = JsonValue::Kind::floating;
        return v;
    }

    const std::string& file_;
    JsonDocument& doc_;
    char* const begin_;
    char* const end_;
    char* p_;
    std::array<Level, limits::nesting> levels_{};
    std::size_t depth_ = 0;
    std::vector<JsonValue> elements_;  // of the open lists
    std::vector<JsonMember> members_;  // of the open objects
    std::vector<NameIndex> keys_;  // by depth: an open object's index of keys (hashed)
};

JsonDocument parse_document(const std::string& file, std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        throw DesignDataError(file, "", "empty file");
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw DesignDataError(file, "", "malformed JSON: a NUL byte at offset " + std::to_string(nul));
    return JsonBuilder::parse(file, text);
}

}  // namespace kelv
