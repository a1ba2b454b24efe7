#include "format/display_format.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "fourstate/vec.h"

namespace kelv {

bool DisplayArguments::next(DisplayArgument& argument)
{
    if (remaining_ <= 0) return false;
    --remaining_;
    argument.kind = va_arg(args_, int);
    argument.value = va_arg(args_, const kiv_pair*);
    argument.width = static_cast<uint32_t>(va_arg(args_, int));
    return true;
}

namespace {

using fourstate::ConstVec;

// The x and z bits of a group of bits, and the character that stands for
// the group when it has any: x or z when all its bits are x or z, X or Z
// when some are (x before z).
struct UnknownBits {
    bool any_x = false, any_z = false, all_x = true, all_z = true;

    void add(kiv_pair p, uint32_t mask)
    {
        const uint32_t x = p.value & p.unknown & mask;
        const uint32_t z = ~p.value & p.unknown & mask;
        any_x |= x != 0;
        any_z |= z != 0;
        all_x &= x == mask;
        all_z &= z == mask;
    }

    // 0 when every bit is known.
    char digit() const
    {
        if (any_x) return all_x ? 'x' : 'X';
        if (any_z) return all_z ? 'z' : 'Z';
        return 0;
    }
};

// Drops the leading '0' digits from out[start..], keeping at least one digit.
void strip_leading_zeros(std::string& out, std::size_t start)
{
    std::size_t first = start;
    while (first + 1 < out.size() && out[first] == '0') ++first;
    out.erase(start, first - start);
}

// Hexadecimal, octal or binary digits, `bits` bits per digit, all of them or
// (minimal) without leading zeros.
void append_radix(std::string& out, ConstVec v, uint32_t bits, bool minimal)
{
    const std::size_t start = out.size();
    for (uint32_t d = (v.width + bits - 1) / bits; d-- > 0;) {
        const uint32_t bit = d * bits;
        const uint32_t mask = low_mask(std::min(bits, v.width - bit));
        const kiv_pair group = fourstate::window(v, bit, v.width);
        UnknownBits unknown;
        unknown.add(group, mask);
        const char digit = unknown.digit();
        out.push_back(digit ? digit : "0123456789abcdef"[group.value & mask]);
    }
    if (minimal) strip_leading_zeros(out, start);
}

// Characters of the widest number that the width holds: 2^w - 1 unsigned,
// -2^(w-1) signed.
std::size_t decimal_field(ConstVec v)
{
    constexpr double log10_2 = 0.301029995663981195;
    if (v.width == 0) return 1;
    return v.is_signed ? static_cast<std::size_t>((v.width - 1) * log10_2) + 2
                       : static_cast<std::size_t>(v.width * log10_2) + 1;
}

// Decimal digits of a value without unknown bits, '-' first when negative.
void append_number(std::string& out, ConstVec v)
{
    static std::vector<uint32_t> words;  // magnitude, divided down in place
    const uint32_t n = pairs_for(v.width);
    words.resize(n);
    for (uint32_t i = 0; i < n; ++i) words[i] = v.p[i].value;
    const bool negative = fourstate::is_negative(v);
    if (negative) {
        uint64_t carry = 1;
        for (uint32_t& w : words) {
            const uint64_t t = uint64_t{~w} + carry;
            w = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        words[n - 1] &= fourstate::pair_mask(v.width, n - 1);
    }

    const std::size_t start = out.size();
    uint32_t top = n;
    do {
        while (top > 0 && words[top - 1] == 0) --top;
        uint64_t rest = 0;
        for (uint32_t i = top; i-- > 0;) {
            const uint64_t t = rest << 32 | words[i];
            words[i] = static_cast<uint32_t>(t / 1000000000u);
            rest = t % 1000000000u;
        }
        while (top > 0 && words[top - 1] == 0) --top;
        // Nine digits per chunk, fewer in the most significant one.
        for (int digit = 0; digit < 9; ++digit) {
            out.push_back(static_cast<char>('0' + rest % 10));
            rest /= 10;
            if (top == 0 && rest == 0) break;
        }
    } while (top > 0);
    if (negative) out.push_back('-');
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

void append_decimal(std::string& out, ConstVec v, bool minimal)
{
    const std::size_t start = out.size();
    UnknownBits unknown;
    for (uint32_t i = 0; i < pairs_for(v.width); ++i)
        unknown.add(v.p[i], fourstate::pair_mask(v.width, i));
    if (const char digit = unknown.digit())
        out.push_back(digit);
    else
        append_number(out, v);
    const std::size_t length = out.size() - start;
    if (!minimal && length < decimal_field(v)) out.insert(start, decimal_field(v) - length, ' ');
}

// The 8-bit characters of the value bits, from the most significant non-zero
// byte down to bits 7..0.
void append_text(std::string& out, ConstVec v)
{
    const auto byte = [&](uint32_t k) {
        return static_cast<char>(v.p[k / 4].value >> (8 * (k % 4)) & 0xFFu);
    };
    uint32_t bytes = (v.width + 7) / 8;
    while (bytes > 0 && byte(bytes - 1) == 0) --bytes;
    for (uint32_t k = bytes; k-- > 0;) out.push_back(byte(k));
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::string_view value_letters = "dhxobsc";

void append_value(std::string& out, char letter, bool minimal, ConstVec v)
{
    switch (letter) {
    case 'd': return append_decimal(out, v, minimal);
    case 'h':
    case 'x': return append_radix(out, v, 4, minimal);
    case 'o': return append_radix(out, v, 3, minimal);
    case 'b': return append_radix(out, v, 1, minimal);
    case 's': return append_text(out, v);
    case 'c':
        if (v.width != 0) out.push_back(static_cast<char>(v.p[0].value & 0xFFu));
        return;
    }
}

}  // namespace

void format_display(std::string& out, const char* format, DisplayArguments& arguments)
{
    const char* f = format;
    while (*f != 0) {
        if (*f != '%') {
            // The plain text up to the next directive, in one piece.
            const std::size_t length = std::strcspn(f, "%");
            out.append(f, length);
            f += length;
            continue;
        }
        const char* directive = f + 1;
        if (*directive == '%') {
            out.push_back('%');
            f = directive + 1;
            continue;
        }
        const bool minimal = *directive == '0';
        const char letter = lower(directive[minimal ? 1 : 0]);
        DisplayArgument argument;
        if (value_letters.find(letter) == std::string_view::npos || !arguments.next(argument)) {
            out.push_back('%');  // the rest of the directive follows as plain text
            f = directive;
            continue;
        }
        append_value(out, letter, minimal,
                     {argument.value, argument.width, argument.kind == KIV_ARG_INTEGER});
        f = directive + (minimal ? 2 : 1);
    }
}

}  // namespace kelv
