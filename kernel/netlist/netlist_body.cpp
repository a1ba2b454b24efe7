/*
 * Plugs netlist reading into the module body interface through one stateless object that hands its
 * field's value to read_netlist.
 */
#include "netlist/netlist_body.h"

#include "netlist/read_netlist.h"

namespace kelv::netlist {

namespace {

class NetlistBody final : public ModuleBody {
public:
    std::string_view field() const override { return "netlist"; }

    std::unique_ptr<BodyPlan> read(const JsonValue& body, const ModuleData& module) const override
    {
        return read_netlist(body, module);
    }
};

}  // namespace

const ModuleBody& netlist_body()
{
    // Built on the first call; callers share this one object.
    static const NetlistBody body;
    return body;
}

}  // namespace kelv::netlist
