// layout.h - where each design-data item's record lies in an instance record.
//
// The kernel lays out instance records with this code, and the build
// generates the module code's layout headers with it too, so both always
// agree on every offset.
#ifndef KELV_LAYOUT_H
#define KELV_LAYOUT_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelv {

enum class ItemKind { variable, net, array, process, event, driver, task, counter };

std::optional<ItemKind> item_kind_from_name(std::string_view name);
std::string_view item_kind_name(ItemKind kind);

// The C++ type of the record that an item of this kind has.
std::string_view record_type_name(ItemKind kind);
std::size_t record_size(ItemKind kind);

inline constexpr std::size_t record_alignment = 8;

struct LayoutItem {
    std::string name;
    ItemKind kind;
};

struct Layout {
    std::vector<std::size_t> offsets;  // one per item, in declaration order
    std::size_t size = 0;              // bytes of the whole instance record
};

// Items in declaration order, each at the next offset aligned to 8 bytes.
Layout compute_layout(const std::vector<LayoutItem>& items);

}  // namespace kelv

#endif  // KELV_LAYOUT_H
