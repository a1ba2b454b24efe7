/*
 * Builds the instance tree depth first from each top, after checking every module against its
 * registration. For each instance, build() allocates a record and fills it in two passes: the
 * first makes signals, processes and tasks, the second wires events, drivers and wait points to
 * them. The module's body then adds its own signals, and only after that are child ports bound and
 * the children built. Design owns what is made, and records hold pointers into it. A Scope lives
 * only while its instance is being built, whereas one Budget counts across all tops.
 */
#include "elaborate.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "bits.h"
#include "budget.h"
#include "design_error.h"
#include "layout_digest.h"
#include "name_index.h"
#include "scheduler.h"

namespace kelv {

namespace {

// Records of one instance of `m` (its items and their triggers), beside
// those of its body.
std::size_t records_of(const ModuleData& m)
{
    // An item with two triggers in `on` and wait points of one and three triggers counts 1 + 2 + 1
    // + 3 = 7.
    std::size_t records = m.items.size();
    for (const Item& item : m.items) {
        records += item.on.size();
        for (const std::vector<Trigger>& point : item.wait_points) records += point.size();
    }
    return records;
}

// The hierarchical name `path`.`name`, built in one allocation.
std::string dotted(std::string_view path, std::string_view name)
{
    std::string joined;
    // The exact size, path + 1 + name, is also what callers charge as name_bytes: "top" and "u1"
    // give "top.u1", 6 bytes.
    joined.reserve(path.size() + 1 + name.size());
    joined.append(path).append(".").append(name);
    return joined;
}

std::string plural(std::size_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Refuses a mismatch in either direction. build() indexes the process and task tables by ordinal
// without testing them for null, so it relies on this check having passed.
void check_registration(const ModuleData& m, const Registration& r)
{
    const auto check = [&](std::size_t items, bool registered, const char* kind) {
        if (items != 0 && !registered)
            throw DesignDataError(
                m.file, "",
                "has " + plural(items, kind) + " but no " + kind + " table was registered");
        if (items == 0 && registered)
            throw DesignDataError(m.file, "",
                                  std::string("a ") + kind +
                                      " table was registered but the module has no " + kind +
                                      " items");
    };
    check(m.processes, r.processes != nullptr, "process");
    check(m.tasks, r.tasks != nullptr, "task");
    // Module code relies on the layout: only a stamped file shows that it is
    // still the one the code was built with.
    if ((r.processes || r.tasks) && !m.layout_stamped)
        throw DesignDataError(m.file, "",
                              std::string("has no field '") + layout_digest_field +
                                  "', which a module with a process or task table needs");
}

// Carries what all instances share: the module lookup, the budget and the design being filled. The
// recursion itself is in build().
class Elaborator {
public:
    Elaborator(Design& design, const Registry& registry) : design_(design), registry_(registry)
    {
        // Covers modules that no instance uses as well. emplace leaves an existing entry alone, so
        // of two modules with one name the first is found.
        for (std::size_t i = 0; i < design.modules.size(); ++i) {
            check_registration(design.modules[i], registry.modules[i]);
            by_name_.emplace(design.modules[i].name, i);
        }
    }

    void top(const std::string& name)
    {
        const auto it = by_name_.find(name);
        if (it == by_name_.end())
            throw std::runtime_error("top-level module '" + name +
                                     "' has no registered design data");
        const ModuleData& m = design_.modules[it->second];
        take_instance(m, m.module.size(), m.file, "");
        std::vector<std::size_t> stack;
        // A top has no parent to connect to: all its port entries are null, so build() gives each
        // of its signals storage of its own. The path starts as the module's own name.
        build(it->second, m.module, std::vector<kiv_signal*>(m.items.size()), stack);
    }

private:
    class Scope;

    // Builds an instance of design_.modules[module], whose take_instance is
    // done, at `path`.
    void build(std::size_t module, const std::string& path, std::vector<kiv_signal*> ports,
               std::vector<std::size_t>& stack);

    // Takes from the budget what an instance of `m` at a path of
    // `path_bytes` bytes needs beside its signals; errors name `item` of
    // `file`, where the instance is written.
    void take_instance(const ModuleData& m, std::size_t path_bytes, const std::string& file,
                       const std::string& item)
    {
        // Charged before build() allocates anything for the instance, so a design over the limit
        // fails here with the line of the tree that asked for it named.
        budget_.take(Resource::instances, 1, file, item);
        budget_.take(Resource::name_bytes, path_bytes, file, item);
        budget_.take(Resource::records, records_of(m), file, item);
        if (m.body) m.body->take(budget_, file, item);
    }

    // A new signal `path`.`name`, taken from the budget; errors name item
    // `name` of `file`.
    kiv_signal& new_signal(const std::string& path, const std::string& name, uint32_t width,
                           const std::string& file)
    {
        budget_.take(Resource::storage_bits, width, file, name);
        budget_.take(Resource::name_bytes, path.size() + 1 + name.size(), file, name);
        // Records, scopes and child port bindings keep the address of this element, so
        // design_.signals must not move its elements as it grows.
        kiv_signal& signal = design_.signals.emplace_back();
        init_signal(signal, dotted(path, name), width, design_.storage);
        return signal;
    }

    Design& design_;
    const Registry& registry_;
    // Gives the place of a module in design_.modules, which is also its place in
    // registry_.modules.
    std::unordered_map<std::string, std::size_t> by_name_;
    // Amounts taken add up over the whole elaboration; none is given back when an instance is
    // finished.
    Budget budget_;
};

// One instance under construction; also what its module body sees.
class Elaborator::Scope final : public BodyContext {
public:
    Scope(Elaborator& e, const ModuleData& m, std::string path)
        : e_(e), m_(m), path_(std::move(path)), signals_(m.items.size())
    {
    }

    // Returns a reference because the first pass of build() fills the entry through it. Until
    // then, and for items that are no signals, the entry is null.
    kiv_signal*& signal_of(std::size_t item) { return signals_[item]; }

    // The signal a port connection names: a variable or net item, or a
    // signal of the module's body.
    kiv_signal* resolve(const std::string& name) const
    {
        // Items come before body signals. A name that belongs to an item of another kind gives
        // null at once, and the caller turns null into an error naming the port.
        if (const Item* item = m_.find(name))
            return item->is_signal() ? signals_[static_cast<std::size_t>(item - m_.items.data())]
                                     : nullptr;
        const uint32_t i = body_index_.find(name, BodyName{*this});
        return i == NameIndex::none ? nullptr : body_signals_[i];
    }

    const ModuleData& module() const override { return m_; }
    const std::string& path() const override { return path_; }

    kiv_signal& item_signal(std::string_view name) override
    {
        const Item* item = m_.find(name);
        if (!item || !item->is_signal())
            throw DesignDataError(m_.file, std::string(name), "is no variable or net item");
        // The entry is set by now, because the body is built after the first pass has gone through
        // all the items.
        return *signals_[static_cast<std::size_t>(item - m_.items.data())];
    }

    kiv_signal& add_signal(const std::string& name, uint32_t width) override
    {
        if (width == 0) throw DesignDataError(m_.file, name, "signal of width 0");
        // Items and body signals share one set of names: resolve() looks at items first, so a body
        // signal named like an item could not be reached by a port connection.
        if (m_.find(name) || body_index_.find(name, BodyName{*this}) != NameIndex::none)
            throw DesignDataError(m_.file, name, "signal name used twice");
        kiv_signal& signal = e_.new_signal(path_, name, width, m_.file);
        // The current size is the place that push_back fills next, so index and vector must be
        // updated together.
        body_index_.insert(name, static_cast<uint32_t>(body_signals_.size()), BodyName{*this});
        body_signals_.push_back(&signal);
        return signal;
    }

    void claim_driver(kiv_signal& net, const std::string& driver) override
    {
        // An empty driver name means that the net is undriven. A connected port is the parent's
        // own signal, so a driver in a child and one in its parent are caught as two drivers of
        // one net.
        if (!net.driver.empty())
            throw DesignDataError(m_.file, driver,
                                  "drives net " + quote(net.name) + ", which " + quote(net.driver) +
                                      " drives already");
        e_.budget_.take(Resource::name_bytes, path_.size() + 1 + driver.size(), m_.file, driver);
        net.driver = dotted(path_, driver);
    }

    void keep(std::unique_ptr<InstanceBody> body) override
    {
        // The design takes ownership, so the body outlives this Scope and must not hold on to it.
        e_.design_.bodies.push_back(std::move(body));
    }

private:
    Elaborator& e_;
    const ModuleData& m_;
    std::string path_;
    // Indexed like m_.items, with null for items that are no signals.
    std::vector<kiv_signal*> signals_;
    // The name of body signal k: the end of its own, after the path.
    struct BodyName {
        const Scope& scope;
        std::string_view operator()(uint32_t k) const
        {
            // With path "top.u1" the signal "top.u1.q" gives "q": 6 characters of path and the dot
            // are skipped.
            return std::string_view(scope.body_signals_[k]->name).substr(scope.path_.size() + 1);
        }
    };

    std::vector<kiv_signal*> body_signals_;  // in the order added
    NameIndex body_index_;                   // their places by name
};

// An exception other than DesignDataError (std::bad_alloc) leaves as one of
// the module's file.
void Elaborator::build(std::size_t module, const std::string& path, std::vector<kiv_signal*> ports,
                       std::vector<std::size_t>& stack)
try {
    const ModuleData& m = design_.modules[module];
    const Registration& r = registry_.modules[module];
    // The stack holds the modules from the top down to this one, for the test for self-containing
    // modules below.
    stack.push_back(module);

    // A layout size of 24 gives 3 words; a size of 0 still gives one, so that the instance has an
    // address of its own. make_unique zeroes the words, so pointers in the record start out null,
    // and uint64_t gives them 8-byte alignment.
    const std::size_t words = std::max<std::size_t>(m.layout.size / 8, 1);
    unsigned char* record = reinterpret_cast<unsigned char*>(
        design_.records.emplace_back(std::make_unique<uint64_t[]>(words)).get());
    kiv_instance* instance = reinterpret_cast<kiv_instance*>(record);
    design_.instances.push_back({path, &m, instance});
    const auto at = [&](std::size_t i) { return record + m.layout.offsets[i]; };

    Scope scope(*this, m, path);
    // Storage, process blocks and task scopes, in declaration order.
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const Item& item = m.items[i];
        switch (item.kind) {
        case ItemKind::variable:
        case ItemKind::net:
        case ItemKind::array: {
            // A connected port arrives as the parent's signal and is used as it is: nothing is
            // copied, and parent and child see the same bits.
            kiv_signal* signal = ports[i];
            if (!signal) {
                signal = &new_signal(path, item.name, item.storage_width(), m.file);
                if (!item.init.empty()) {
                    // Every element of an array gets the same start value: with width 8 and count
                    // 4 it is copied to bits 0, 8, 16 and 24.
                    const uint32_t copies = item.kind == ItemKind::array ? item.array.count : 1;
                    for (uint32_t c = 0; c < copies; ++c)
                        copy_bits(signal->value, c * item.width, item.init.data(), 0, item.width);
                }
            }
            scope.signal_of(i) = signal;
            auto* var = reinterpret_cast<kiv_var*>(at(i));
            var->value = signal->value;
            var->signal = signal;
            if (item.kind == ItemKind::array) {
                // These point into the module data, so design_.modules must stay in place for as
                // long as the records are used.
                var->array = &item.array;
                var->element = &item.element;
            }
            break;
        }
        case ItemKind::process: {
            kiv_process& process =
                design_.processes.emplace_back(r.processes[item.ordinal], instance);
            reinterpret_cast<kiv_process_block*>(at(i))->impl = &process;
            // The process is queued before its events are wired in the second pass, so the queue
            // must not run until elaboration is over.
            scheduler.activate(process);
            break;
        }
        case ItemKind::task: {
            kiv_task& task = design_.tasks.emplace_back();
            task.descriptor.slot = &r.tasks[item.ordinal];
            // Made at full size now, since the second pass reaches the sites by index.
            task.sites = std::vector<WaitSite>(item.wait_points.size());
            budget_.take(Resource::name_bytes, path.size() + 1 + item.name.size(), m.file, item.name);
            task.name = dotted(path, item.name);
            reinterpret_cast<kiv_task_scope*>(at(i))->impl = &task;
            break;
        }
        // Events and drivers wait for the second pass, because they may refer to items declared
        // after them.
        default: break;
        }
    }

    // What refers to other items: events, drivers, wait points.
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const Item& item = m.items[i];
        switch (item.kind) {
        case ItemKind::event: {
            auto* event = reinterpret_cast<kiv_event*>(at(i));
            // The first pass has stored the process behind this block, wherever in the list it was
            // declared.
            kiv_process* owner = reinterpret_cast<kiv_process_block*>(at(item.target))->impl;
            for (const Trigger& t : item.on)
                watch(*scope.signal_of(t.signal), t.edge, *event, *owner);
            break;
        }
        case ItemKind::driver: {
            kiv_signal& net = *scope.signal_of(item.target);
            // Claimed before the buffer is allocated, so a second driver of the net fails without
            // taking storage.
            scope.claim_driver(net, item.name);
            budget_.take(Resource::storage_bits, net.width, m.file, item.name);
            kiv_net_driver& driver = design_.drivers.emplace_back();
            driver.net = &net;
            driver.buffer.value = design_.storage.take(net.pairs);
            // The driver contributes x on all bits of the net until something is written to its
            // buffer.
            fill_x(driver.buffer.value, net.width);
            auto* record_of_driver = reinterpret_cast<kiv_driver*>(at(i));
            record_of_driver->buffer = &driver.buffer;
            record_of_driver->impl = &driver;
            break;
        }
        case ItemKind::task: {
            kiv_task& task = *reinterpret_cast<kiv_task_scope*>(at(i))->impl;
            for (std::size_t k = 0; k < item.wait_points.size(); ++k)
                for (const Trigger& t : item.wait_points[k])
                    watch(*scope.signal_of(t.signal), t.edge, task.sites[k]);
            break;
        }
        default: break;
        }
    }

    // Runs after both passes, so the body finds every item's signal and the drivers already
    // claimed, and before the children, whose ports may connect to signals that the body adds.
    if (m.body) m.body->build(scope);

    for (const InstanceData& child : m.instances) {
        const auto found = by_name_.find(child.module);
        if (found == by_name_.end())
            throw DesignDataError(m.file, child.name,
                                  "module " + quote(child.module) + " is not registered");
        // Only ancestors are on the stack, so a module may be used by several siblings, but A
        // holding B holding A is refused. Otherwise the recursion would go on until the budget ran
        // out.
        if (std::find(stack.begin(), stack.end(), found->second) != stack.end())
            throw DesignDataError(m.file, child.name,
                                  "module " + quote(child.module) + " contains this instance itself");
        const ModuleData& cm = design_.modules[found->second];
        // The same length as the path built for the child below. The error names this file, where
        // the instance is written.
        take_instance(cm, path.size() + 1 + child.name.size(), m.file, child.name);
        // An entry left null marks an unconnected port, for which the child makes a signal of its
        // own.
        std::vector<kiv_signal*> bindings(cm.items.size());
        for (const auto& [port, name] : child.ports) {
            const Item* p = cm.find(port);
            if (!p || !p->is_signal() || p->port == PortDirection::none)
                throw DesignDataError(m.file, child.name,
                                      "module " + quote(cm.module) + " has no port " + quote(port));
            kiv_signal* signal = scope.resolve(name);
            if (!signal)
                throw DesignDataError(m.file, child.name,
                                      "port " + quote(port) + " connects to " + quote(name) +
                                          ", which is no variable or net");
            // The child works directly on the parent's signal, with no place to extend or cut a
            // value, so the widths must be equal.
            if (signal->width != p->width)
                throw DesignDataError(m.file, child.name,
                                      "port " + quote(port) + " is " + std::to_string(p->width) +
                                          " bits wide but " + quote(name) + " is " +
                                          std::to_string(signal->width));
            // build() applies 'init' only to signals it creates, so this one would be dropped
            // silently. The error names the child's file, where the 'init' is written.
            if (!p->init.empty())
                throw DesignDataError(
                    cm.file, port,
                    "a connected port has its parent's start value, not an 'init' of its own");
            bindings[static_cast<std::size_t>(p - cm.items.data())] = signal;
        }
        build(found->second, dotted(path, child.name), std::move(bindings), stack);
    }
    // Takes the module off the path again, so that a later sibling may be an instance of it.
    stack.pop_back();
} catch (...) {
    // An error from a child passes through the handler of each ancestor unchanged, so the file
    // named first stays. The locals of the try block are gone here, hence the lookup through
    // `module`.
    rethrow_naming(design_.modules[module].file);
}

}  // namespace

void elaborate(Design& design, const Registry& registry)
{
    if (registry.tops.empty()) throw std::runtime_error("no top-level module registered");
    // One Elaborator serves all tops, so the limits hold for the design as a whole and not for
    // each top.
    Elaborator elaborator(design, registry);
    for (const std::string& top : registry.tops) elaborator.top(top);
}

}  // namespace kelv
