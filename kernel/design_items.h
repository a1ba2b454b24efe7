// design_items.h - the item list of a design-data document, the part that
// fixes the instance record's layout.
#ifndef KELV_DESIGN_ITEMS_H
#define KELV_DESIGN_ITEMS_H

#include <string>
#include <vector>

#include "json_tree.h"
#include "layout.h"

namespace kelv {

// Kind and name of every item, in declaration order. Throws DesignDataError
// for a missing or malformed list, an unknown kind, a name that is no
// identifier, or a name used twice.
std::vector<LayoutItem> read_layout_items(const JsonValue& doc, const std::string& file);

}  // namespace kelv

#endif  // KELV_DESIGN_ITEMS_H
