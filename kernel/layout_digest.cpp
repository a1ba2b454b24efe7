/*
 * Reduces the items of a module's design data to a short digest and writes it into the design-data
 * text. The items first become a canonical text, so the file's formatting has no effect, while
 * renaming or reordering items changes what is hashed. Stamping reads the input twice: first for
 * the item kinds, which decide whether a digest is needed, then as a whole module whose items are
 * hashed.
 */
#include "layout_digest.h"

#include <algorithm>
#include <cstdint>

#include "design_error.h"
#include "design_items.h"
#include "document.h"
#include "module_body.h"

namespace kelv {

namespace {

// One line per item, in declaration order: its kind, its name, then what the
// module code relies on for that kind, separated by single spaces.
std::string canonical_text(const std::vector<Item>& items)
{
    std::string text;
    for (const Item& item : items) {
        text += item_kind_name(item.kind);
        text += ' ';
        text += item.name;
        const auto add = [&text](const std::string& field) { text += ' ' + field; };
        // A signed 8-bit variable `a` gives "variable a 8 signed"; a process gives only its kind
        // and name.
        switch (item.kind) {
        case ItemKind::variable:
            add(std::to_string(item.width));
            add(item.is_signed ? "signed" : "unsigned");
            break;
        case ItemKind::net: add(std::to_string(item.width)); break;
        case ItemKind::array:
            add(std::to_string(item.width));
            add(std::to_string(item.array.left));
            add(std::to_string(item.array.right));
            break;
        case ItemKind::event:
        // `target` is an index into the same `items`.
        case ItemKind::driver: add(items[item.target].name); break;
        case ItemKind::task: add(std::to_string(item.wait_points.size())); break;
        case ItemKind::process:
        case ItemKind::counter: break;
        }
        text += '\n';
    }
    return text;
}

}  // namespace

std::string layout_digest(const std::vector<Item>& items)
{
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : canonical_text(items)) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper hash bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string digits(16, '0');
    // Fills from the last digit, lowest four bits first, so leading zeros stay: a hash of 0x1f
    // ends in "1f" after fourteen zeros.
    for (std::size_t i = 16; i-- > 0; hash >>= 4) digits[i] = hex[hash & 15];
    return digits;
}

std::string stamp_layout_digest(const std::string& file, const std::string& text)
{
    const JsonDocument document = parse_document(file, text);
    const JsonValue& doc = document.root();
    if (doc.is_object()) {
        const std::vector<LayoutItem> items = read_layout_items(doc, file);
        if (std::none_of(items.begin(), items.end(), [](const LayoutItem& item) {
                return item.kind == ItemKind::process || item.kind == ItemKind::task;
            }))
            return text;  // no module code relies on its layout
    }
    // The file reads as the kernel reads it, under the name it gives itself.
    const JsonValue* const name = doc.find("name");
    const ModuleData m = read_module_text(file, text, name && name->is_string() ? std::string(name->string()) : "");
    if (doc.contains(layout_digest_field))
        throw DesignDataError(file, "", std::string("has a field '") + layout_digest_field + "' already");
    std::string stamped = text;
    // JSON allows only whitespace before the root, so the first brace opens it; the comma is valid
    // because the items field follows.
    stamped.insert(text.find('{') + 1, std::string("\n  \"") + layout_digest_field + "\": \"" +
                                           layout_digest(m.items) + "\",");
    return stamped;
}

}  // namespace kelv
