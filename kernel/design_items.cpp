/*
 * Checks the item list in document order and stops at the first fault. Errors call an item by its
 * position, such as #3, until a string name has been read, and by that name afterwards.
 */
#include "design_items.h"

#include <cctype>
#include <string_view>

#include "design_error.h"
#include "name_index.h"

namespace kelv {

namespace {

bool is_identifier(std::string_view s)
{
    // The casts matter here and below: a UTF-8 byte may be a negative char, for which std::isdigit
    // and std::isalnum are undefined.
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

std::vector<LayoutItem> read_layout_items(const JsonValue& doc, const std::string& file)
{
    const JsonValue* const list = doc.find("items");
    if (!list || !list->is_array()) throw DesignDataError(file, "", "missing list 'items'");

    std::vector<LayoutItem> items;
    items.reserve(list->size());
    NameIndex names;  // the items so far by name
    names.reset(list->size());
    // Looks names up through `items` at call time, so it is valid only for places already pushed.
    const auto name_of = [&](uint32_t k) -> std::string_view { return items[k].name; };
    for (std::size_t i = 0; i < list->size(); ++i) {
        const JsonValue& item = (*list)[i];
        const auto where = [i] { return "#" + std::to_string(i); };
        if (!item.is_object()) throw DesignDataError(file, where(), "not an object");
        const JsonValue* const name = item.find("name");
        if (!name || !name->is_string()) throw DesignDataError(file, where(), "missing string field 'name'");
        const std::string_view n = name->string();
        if (!is_identifier(n)) throw DesignDataError(file, std::string(n), "name is not an identifier");
        const JsonValue* const kind = item.find("kind");
        if (!kind || !kind->is_string()) throw DesignDataError(file, std::string(n), "missing string field 'kind'");
        const auto k = item_kind_from_name(kind->string());
        if (!k) throw DesignDataError(file, std::string(n), "unknown kind " + quote(kind->string()));
        // Each earlier pass pushed exactly one item, so i equals items.size() here and is the
        // place this name gets below.
        if (names.insert(n, static_cast<uint32_t>(i), name_of) != NameIndex::none)
            throw DesignDataError(file, std::string(n), "declared twice");
        items.push_back({std::string(n), *k});
    }
    return items;
}

}  // namespace kelv
