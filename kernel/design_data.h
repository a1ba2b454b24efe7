// design_data.h - one module's design data, read and checked.
#ifndef KELV_DESIGN_DATA_H
#define KELV_DESIGN_DATA_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "descriptors.h"
#include "kiv.h"
#include "layout.h"
#include "name_index.h"
#include "signals.h"

namespace kelv {

class BodyPlan;

enum class PortDirection { none, input, output };

// One entry of an `on` list: a variable, net or array item and its edge.
struct Trigger {
    std::size_t signal;  // item index
    Edge edge;
};

struct Item {
    std::string name;
    ItemKind kind;
    std::size_t ordinal = 0;  // place among the module's items of this kind
    uint32_t width = 0;       // variable, net: bits; array: bits of one element
    bool is_signed = false;
    PortDirection port = PortDirection::none;
    std::vector<kiv_pair> init;  // start value of `width` bits; empty: every bit x
    kiv_array_desc array{};      // arrays
    kiv_elem_desc element{};     // arrays
    std::size_t target = 0;      // event: its process item; driver: its net item
    std::vector<Trigger> on;     // event
    std::vector<std::vector<Trigger>> wait_points;  // task

    bool is_signal() const { return kind == ItemKind::variable || kind == ItemKind::net; }
    // Bits of the item's storage: the whole array for an array.
    uint32_t storage_width() const { return kind == ItemKind::array ? width * array.count : width; }
};

struct InstanceData {
    std::string name;
    std::string module;                                      // registration name
    std::vector<std::pair<std::string, std::string>> ports;  // child port -> parent signal
};

struct ModuleData {
    std::string file;
    std::string name;    // registration name
    std::string module;  // source name
    std::vector<Item> items;
    NameIndex index;  // the items by name (index_items)
    Layout layout;
    std::size_t processes = 0;
    std::size_t tasks = 0;
    std::vector<InstanceData> instances;
    std::unique_ptr<BodyPlan> body;  // a module without processes: its content
    bool layout_stamped = false;     // carries the layout digest of its items

    // Indexes the items by name, for find; their names differ.
    void index_items();
    // The item called `name`, or null.
    const Item* find(std::string_view name) const;
};

// Reads and checks the design-data file `file`, registered under `name`.
// Throws DesignDataError naming the file and the item at the first problem.
ModuleData read_module_data(const std::string& file, const std::string& name);

// The same for `text`, the content of `file`.
ModuleData read_module_text(const std::string& file, const std::string& text,
                            const std::string& name);

}  // namespace kelv

#endif  // KELV_DESIGN_DATA_H
