// The module bodies the kernel knows: each handles one design-data field.
#include <algorithm>
#include <vector>

#include "module_body.h"
#include "netlist/netlist_body.h"

namespace kelv {

namespace {

std::vector<const ModuleBody*>& bodies()
{
    // Built on the first call, so a registration during static initialization already finds the
    // list with the netlist body in it. It holds bare pointers: a registered body must outlive its
    // use.
    static std::vector<const ModuleBody*> list{&netlist::netlist_body()};
    return list;
}

}  // namespace

void register_module_body(const ModuleBody& body)
{
    std::vector<const ModuleBody*>& list = bodies();
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const ModuleBody* b) { return b->field() == body.field(); });
    // Replacing in place keeps one entry per field, so the first match in find_module_body is the
    // only one.
    if (same != list.end())
        *same = &body;
    else
        list.push_back(&body);
}

const ModuleBody* find_module_body(std::string_view field)
{
    for (const ModuleBody* body : bodies())
        if (body->field() == field) return body;
    return nullptr;
}

}  // namespace kelv
