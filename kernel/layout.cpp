/*
 * Maps between item kinds and their names, record types and sizes through one constant table, and
 * places a list of items in a record. Lookups by kind index the table directly, while a lookup by
 * name scans it. compute_layout takes each size from the same table.
 */
#include "layout.h"

#include <array>
#include <cstdint>

#include "kiv.h"

namespace kelv {

namespace {

struct KindInfo {
    ItemKind kind;
    std::string_view name;
    std::string_view record_type;
    std::size_t size;
};

constexpr std::array<KindInfo, 8> kinds{{
    {ItemKind::variable, "variable", "kiv_var", sizeof(kiv_var)},
    {ItemKind::net, "net", "kiv_var", sizeof(kiv_var)},
    {ItemKind::array, "array", "kiv_var", sizeof(kiv_var)},
    {ItemKind::process, "process", "kiv_process_block", sizeof(kiv_process_block)},
    {ItemKind::event, "event", "kiv_event", sizeof(kiv_event)},
    {ItemKind::driver, "driver", "kiv_driver", sizeof(kiv_driver)},
    {ItemKind::task, "task", "kiv_task_scope", sizeof(kiv_task_scope)},
    {ItemKind::counter, "counter", "int32_t", sizeof(int32_t)},
}};

// info() indexes by enumerator value, so a row out of place would give a kind another's name and
// size. A new enumerator needs its row at the matching position.
static_assert([] {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (static_cast<std::size_t>(kinds[i].kind) != i) return false;
    return true;
}(), "kinds must be listed in ItemKind order");

const KindInfo& info(ItemKind kind) { return kinds[static_cast<std::size_t>(kind)]; }

}  // namespace

std::optional<ItemKind> item_kind_from_name(std::string_view name)
{
    for (const KindInfo& k : kinds)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

std::string_view item_kind_name(ItemKind kind) { return info(kind).name; }
std::string_view record_type_name(ItemKind kind) { return info(kind).record_type; }
std::size_t record_size(ItemKind kind) { return info(kind).size; }

Layout compute_layout(const std::vector<LayoutItem>& items)
{
    Layout layout;
    layout.offsets.reserve(items.size());
    std::size_t offset = 0;
    for (const LayoutItem& item : items) {
        // Rounds up to a multiple of 8: after a 4-byte counter at 0, (4 + 7) / 8 * 8 gives 8,
        // while 8 stays 8.
        offset = (offset + record_alignment - 1) / record_alignment * record_alignment;
        layout.offsets.push_back(offset);
        offset += record_size(item.kind);
    }
    // The end is padded too, so a lone counter takes 8 bytes; no items give 0.
    layout.size = (offset + record_alignment - 1) / record_alignment * record_alignment;
    return layout;
}

}  // namespace kelv
