// instance.h - one instance of a netlist module at run time: its cells, the
// listeners that mark them when a shared signal they wait on changes, and
// the evaluation of the marked cells.
#ifndef KELV_NETLIST_INSTANCE_H
#define KELV_NETLIST_INSTANCE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "module_body.h"
#include "netlist/cells.h"
#include "netlist/connection.h"
#include "netlist/plan.h"
#include "netlist/word_cells.h"
#include "scheduler.h"
#include "signals.h"

namespace kelv::netlist {

class Instance final : public InstanceBody, public Work {
public:
    // Builds the instance's signals and cells, subscribes to the shared
    // signals its cells wait on and queues its evaluation at time 0, which
    // evaluates every combinational cell once.
    Instance(const Plan& plan, BodyContext& context);

    // Evaluates the marked cells, in dependency order, until none is marked.
    void run() override;

private:
    // Marks the cells that wait on one edge (or any change) of a signal.
    class Wake final : public SignalListener {
    public:
        Wake(Marks& marks, CellSet cells) : marks_(marks), cells_(std::move(cells)) {}
        void signal_changed(kiv_signal&) override { marks_.mark(cells_); }

    private:
        Marks& marks_;
        CellSet cells_;
    };

    Marks marks_;
    InstanceSignals signals_;
    std::vector<MemoryWords> memories_;
    WordCells word_cells_;
    std::vector<std::unique_ptr<Cell>> cells_;  // in the plan's order; null for those word_cells_ holds
    std::vector<std::unique_ptr<Wake>> wakes_;
};

}  // namespace kelv::netlist

#endif  // KELV_NETLIST_INSTANCE_H
