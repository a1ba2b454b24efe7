#include "design_items.h"

#include <cctype>
#include <string_view>
#include <unordered_set>

#include "design_error.h"

namespace kelv {

namespace {

bool is_identifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

std::vector<LayoutItem> read_layout_items(const nlohmann::json& doc, const std::string& file)
{
    const auto list = doc.find("items");
    if (list == doc.end() || !list->is_array())
        throw DesignDataError(file, "", "missing list 'items'");

    std::vector<LayoutItem> items;
    items.reserve(list->size());
    std::unordered_set<std::string_view> names;  // of the items' names in `doc`
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        const auto where = [i] { return "#" + std::to_string(i); };
        if (!item.is_object()) throw DesignDataError(file, where(), "not an object");
        const auto name = item.find("name");
        if (name == item.end() || !name->is_string())
            throw DesignDataError(file, where(), "missing string field 'name'");
        const std::string& n = name->get_ref<const std::string&>();
        if (!is_identifier(n)) throw DesignDataError(file, n, "name is not an identifier");
        const auto kind = item.find("kind");
        if (kind == item.end() || !kind->is_string())
            throw DesignDataError(file, n, "missing string field 'kind'");
        const std::string& kind_name = kind->get_ref<const std::string&>();
        const auto k = item_kind_from_name(kind_name);
        if (!k) throw DesignDataError(file, n, "unknown kind " + quote(kind_name));
        if (!names.insert(n).second) throw DesignDataError(file, n, "declared twice");
        items.push_back({n, *k});
    }
    return items;
}

}  // namespace kelv
