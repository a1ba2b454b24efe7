// netlist_didat - writes the design data of a netlist module: its
// hand-written stub, completed from Yosys's JSON output.
//
//   netlist_didat <stub.json> <yosys.json> <out.didat> [<design data>...]
//
// The stub gives format, version, name and module. Added from the Yosys
// module of that name:
//   items      one net item per port, in port order;
//   instances  one per cell whose type is a module rather than a $-cell: its
//              registration name is the "name" of the design data (further
//              arguments) whose "module" is the cell type, and each of its
//              ports connects to the wire whose bits are exactly the
//              connection's bits (a port of the module first);
//   netlist    the module's ports, $-cells and the other wires that instances
//              connect to, in the kernel's compact form: without attributes
//              and port directions, without the parameters that the
//              connections imply, consecutive bits as runs [first, count];
//              a netname with a start value (init) is an error.
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "netlist/cell_types.h"

namespace {

using json = nlohmann::ordered_json;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json read_json(const std::string& file)
{
    std::ifstream in(file);
    if (!in) throw Failure(file + ": cannot open file");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw Failure(file + ": malformed JSON: " + e.what());
    }
}

const json& member(const json& object, const char* key, const std::string& where)
{
    const auto it = object.find(key);
    if (it == object.end()) throw Failure(where + ": missing field '" + key + "'");
    return *it;
}

bool is_cell_type(const std::string& type)
{
    return !type.empty() && type[0] == '$';
}

// `bits` with each run of two or more consecutive wire bits, or of one
// constant, written [first, count].
json runs(const json& bits)
{
    json out = json::array();
    for (const json& bit : bits) {
        if (!out.empty()) {
            json& last = out.back();
            const json first = last.is_array() ? last[0] : last;
            const int64_t count = last.is_array() ? last[1].get<int64_t>() : 1;
            const bool continues = bit.is_number() ? first.is_number() && first.get<int64_t>() + count == bit
                                                   : first == bit;
            if (continues) {
                last = json::array({first, count + 1});
                continue;
            }
        }
        out.push_back(bit);
    }
    return out;
}

// Whether the kernel takes parameter `name` of `cell` from the connections
// when it is left out: a width that is its connection's (implied_widths), a
// signedness that is 0. A type the kernel does not know keeps its
// parameters.
bool implied(const json& cell, const std::string& name, const json& value)
{
    const kelv::netlist::CellType* type = kelv::netlist::find_cell_type(cell.at("type").get<std::string>());
    if (!type) return false;
    if (name == "A_SIGNED" || name == "B_SIGNED") return value == 0;
    const json& connections = cell.at("connections");
    for (const kelv::netlist::ImpliedWidth& width : kelv::netlist::implied_widths(type->shape)) {
        const std::string port(width.port);
        if (width.parameter == name && connections.contains(port))
            return value.is_number() && value == connections.at(port).size();
    }
    return false;
}

// A $-cell as the kernel reads it: its type, the parameters it needs (none:
// no field) and its connections, as runs.
json compact_cell(const json& cell)
{
    json parameters = json::object();
    for (const auto& [name, value] : cell.at("parameters").items())
        if (!implied(cell, name, value)) parameters[name] = value;
    json connections = json::object();
    for (const auto& [port, bits] : cell.at("connections").items()) connections[port] = runs(bits);
    json out = {{"type", cell.at("type")}};
    if (!parameters.empty()) out["parameters"] = parameters;
    out["connections"] = connections;
    return out;
}

// A port or wire as the kernel reads it: its direction (ports) and its bits,
// as runs.
json compact_wire(const json& wire)
{
    json out = json::object();
    if (wire.contains("direction")) out["direction"] = wire.at("direction");
    out["bits"] = runs(wire.at("bits"));
    return out;
}

// The name of the wire whose bits are exactly `bits`: a port first, then a
// netname.
std::string whole_wire(const json& module, const json& bits, const std::string& where)
{
    for (const char* group : {"ports", "netnames"})
        for (const auto& [name, wire] : module.at(group).items())
            if (wire.at("bits") == bits) return name;
    throw Failure(where + ": not connected to a whole wire");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: netlist_didat <stub.json> <yosys.json> <out.didat> [<design data>...]\n";
        return 2;
    }
    try {
        const std::string stub_file = argv[1], yosys_file = argv[2];
        json doc = read_json(stub_file);
        const std::string name = member(doc, "module", stub_file).get<std::string>();

        std::map<std::string, std::string> registration;  // module name -> registration name
        for (int i = 4; i < argc; ++i) {
            const json other = read_json(argv[i]);
            registration[member(other, "module", argv[i]).get<std::string>()] =
                member(other, "name", argv[i]).get<std::string>();
        }

        const json yosys = read_json(yosys_file);
        const json& modules = member(yosys, "modules", yosys_file);
        const auto found = modules.find(name);
        if (found == modules.end()) throw Failure(yosys_file + ": no module '" + name + "'");
        const json& module = *found;

        json items = json::array();
        for (const auto& [port, wire] : module.at("ports").items())
            items.push_back({{"kind", "net"},
                             {"name", port},
                             {"width", wire.at("bits").size()},
                             {"port", wire.at("direction")}});

        json instances = json::array();
        json cells = json::object();
        for (const auto& [cell_name, cell] : module.at("cells").items()) {
            const std::string type = cell.at("type").get<std::string>();
            if (is_cell_type(type)) {
                cells[cell_name] = compact_cell(cell);
                continue;
            }
            const std::string where = yosys_file + ": cell '" + cell_name + "'";
            const auto child = registration.find(type);
            if (child == registration.end())
                throw Failure(where + ": no design data for module '" + type + "'");
            json ports = json::object();
            for (const auto& [port, bits] : cell.at("connections").items())
                ports[port] = whole_wire(module, bits, where + " port '" + port + "'");
            instances.push_back({{"name", cell_name}, {"module", child->second}, {"ports", ports}});
        }

        // The kernel reads only the wires other than ports that instances
        // connect to: the others stay out, so that the file is no larger than
        // it must be.
        std::set<std::string> connected;
        for (const json& instance : instances)
            for (const auto& [port, wire_name] : instance.at("ports").items())
                if (!module.at("ports").contains(wire_name)) connected.insert(wire_name);
        json netnames = json::object();
        for (const auto& [wire_name, wire] : module.at("netnames").items()) {
            if (wire.contains("attributes") && wire["attributes"].contains("init"))
                throw Failure(yosys_file + ": netname '" + wire_name + "': start values are not supported");
            if (connected.count(wire_name)) netnames[wire_name] = compact_wire(wire);
        }

        doc["items"] = items;
        doc["instances"] = instances;
        json ports = json::object();
        for (const auto& [port, wire] : module.at("ports").items()) ports[port] = compact_wire(wire);
        doc["netlist"] = {{"ports", ports}, {"cells", cells}, {"netnames", netnames}};

        std::ofstream out(argv[3]);
        out << doc.dump() << "\n";
        if (!out) throw Failure(std::string(argv[3]) + ": cannot write file");
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
