// module_body.h - how a module without processes (a netlist) takes part in
// elaboration and simulation.
//
// A ModuleBody handles one top-level field of the design data ("netlist").
// It reads and checks a module's field once (read), and builds every
// instance of the module from the result (BodyPlan::build), using what the
// elaborator hands it through a BodyContext. At run time the body works
// through signals (signals.h) and the scheduler (scheduler.h).
#ifndef KELV_MODULE_BODY_H
#define KELV_MODULE_BODY_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "budget.h"
#include "json_tree.h"
#include "kiv.h"

namespace kelv {

struct ModuleData;

// Per-instance state that a body keeps for the run; the design owns it.
class InstanceBody {
public:
    virtual ~InstanceBody() = default;
};

// What the elaborator offers while it builds one instance of a body module.
// Every failure throws DesignDataError naming the module's file.
class BodyContext {
public:
    virtual const ModuleData& module() const = 0;
    // Hierarchical name of the instance ("alu_test.dut").
    virtual const std::string& path() const = 0;
    // The signal of a variable or net item (a port: the signal it is
    // connected to, shared with the parent).
    virtual kiv_signal& item_signal(std::string_view item) = 0;
    // A new signal of the instance, every bit x, taken from the design's
    // budget. The port connections of the module's instances may name it
    // like an item.
    virtual kiv_signal& add_signal(const std::string& name, uint32_t width) = 0;
    // Records `driver` as the one driver of `net`; fails if it has one.
    virtual void claim_driver(kiv_signal& net, const std::string& driver) = 0;
    virtual void keep(std::unique_ptr<InstanceBody> body) = 0;

protected:
    ~BodyContext() = default;
};

// A module's checked body.
class BodyPlan {
public:
    virtual ~BodyPlan() = default;
    // Takes from `budget`, before an instance is built, what build will
    // allocate for it beside its signals (add_signal takes theirs); errors
    // name `item` of `file`, where the instance is written.
    virtual void take(Budget& budget, const std::string& file, const std::string& item) const = 0;
    // Builds one instance: signals, subscriptions, the work that evaluates it
    // (activate it here for its evaluation at time 0). Runs before the
    // module's own instances are built.
    virtual void build(BodyContext& context) const = 0;
};

class ModuleBody {
public:
    // The design-data field that holds this kind of body.
    virtual std::string_view field() const = 0;
    // Reads and checks `body`, the field of `module`, whose items are read
    // already; throws DesignDataError.
    virtual std::unique_ptr<BodyPlan> read(const JsonValue& body, const ModuleData& module) const = 0;

protected:
    ~ModuleBody() = default;
};

// Makes `body` handle its field from now on (replacing one of the same field).
void register_module_body(const ModuleBody& body);
const ModuleBody* find_module_body(std::string_view field);

}  // namespace kelv

#endif  // KELV_MODULE_BODY_H
