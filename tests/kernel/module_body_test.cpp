// A module without processes, simulated by a module body: signals of its
// own, subscriptions, work in the active and non-blocking regions, and
// child instances bound to the body's signals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "call_log.h"
#include "design_data.h"
#include "design_error.h"
#include "kiv_forms.h"
#include "kiv_inline.h"
#include "layout/body_top.h"
#include "layout/probe.h"
#include "module_body.h"
#include "scheduler.h"
#include "signals.h"
#include "sim_run.h"

namespace {

// Runs an inverter written as a C++ module body inside a small design, and checks its timing and
// the errors for bad design data. InverterBody turns the module's field into an InverterPlan,
// whose build step wires an Inverter to the signals. The stimulus process drives the input, the
// Inverter recomputes when it changes, and the watch processes record what they see in this shared
// log. The second test gives the same body design files that must be refused.
kelv_test::CallLog log;

// mid = ~in at once; out = mid in the non-blocking region.
class Inverter final : public kelv::InstanceBody, public kelv::SignalListener, public kelv::Work {
public:
    Inverter(kiv_signal& in, kiv_signal& mid, kiv_signal& out) : in_(in), mid_(mid), out_(out) {}

    // Only queues the work, so the input is read when run is called, not during the notification.
    void signal_changed(kiv_signal&) override { kelv::scheduler.activate(*this); }

    void run() override
    {
        const kiv_pair inverted = kiv::bit_not(in_.value[0]);
        // Both writes take the value computed above, so out does not depend on mid being updated
        // first. When in goes from 0 to 1, mid is 0 at once and out follows later in the same time
        // step.
        kelv::update(mid_, &inverted, 0, 0, 1);
        kelv::scheduler.defer_update(out_, &inverted, 0, 1);
    }

private:
    // The body does not own these signals, so they must outlive it.
    kiv_signal& in_;
    kiv_signal& mid_;
    kiv_signal& out_;
};

class InverterPlan final : public kelv::BodyPlan {
public:
    void take(kelv::Budget& budget, const std::string& file, const std::string& item) const override
    {
        // A flat charge of one record, since the plan holds nothing read from the body.
        budget.take(kelv::Resource::records, 1, file, item);
    }
    void build(kelv::BodyContext& context) const override
    {
        kiv_signal& in = context.item_signal("in");
        kiv_signal& out = context.item_signal("out");
        kiv_signal& mid = context.add_signal("mid", 1);
        context.claim_driver(out, "inverter");
        auto body = std::make_unique<Inverter>(in, mid, out);
        kelv::subscribe(in, kelv::Edge::change, *body);
        // Queued once here so that the outputs are computed even if in never changes.
        kelv::scheduler.activate(*body);
        // Must come last: the move leaves body null, while the subscription and the queued work
        // still refer to the object, whose address stays the same.
        context.keep(std::move(body));
    }
};

class InverterBody final : public kelv::ModuleBody {
public:
    std::string_view field() const override { return "inverter"; }
    std::unique_ptr<kelv::BodyPlan> read(const kelv::JsonValue& body, const kelv::ModuleData& module) const override
    {
        // Only the type is checked; the object's contents are ignored, so {} is enough.
        if (!body.is_object())
            throw kelv::DesignDataError(module.file, "", "'inverter' is not an object");
        return std::make_unique<InverterPlan>();
    }
};

const InverterBody inverter_body;

std::string bit(kiv_pair p) { return p.unknown ? "x" : std::to_string(p.value); }

// The resume point doubles as the index into values: 0 at time 0, 1 at 1000, x at 2000. The third
// run returns without arming a wait, which ends the process and keeps the index below 3.
void stimulus(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, body_top_layout::stimulus);
    const kiv_pair values[] = {kiv::zero, kiv::one, kiv::x};
    kiv::assign(kiv_rec(inst, body_top_layout::a), &values[self->resume], 1);
    if (self->resume == 2) return;
    kiv_process_wait(self, 1000);
    ++self->resume;
}

void watch_y(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, body_top_layout::watch_y);
    // Skipped on the first run, which only arms the event; the resume point 1 given to wait_on
    // makes later runs record.
    if (self->resume) log.record("y=" + bit(kiv_rec(inst, body_top_layout::y)->value[0]));
    kiv::wait_on(self, kiv_rec(inst, body_top_layout::watch_y_ev), 1);
}

void watch_p(kiv_instance* inst)
{
    kiv_process_block* self = kiv_rec(inst, probe_layout::watch_p);
    if (self->resume) log.record("p=" + bit(kiv_rec(inst, probe_layout::p)->value[0]));
    kiv::wait_on(self, kiv_rec(inst, probe_layout::watch_p_ev), 1);
}

const kiv_process_fn top_pe[] = {stimulus, watch_y};
const kiv_process_fn probe_pe[] = {watch_p};

void register_body_design()
{
    kelv_test::register_module("probe", probe_pe);
    // Registered with design data alone, as this module has no process functions to pass.
    kiv_register_didat("test_inv", kelv_test::design_file("inv.json").c_str());
    kelv_test::register_module("body_top", top_pe);
    kiv_register_tops("test_body_top");
}

TEST(ModuleBody, EvaluatesInTheActiveRegionAndDrivesThroughTheNonBlockingRegion)
{
    kelv::register_module_body(inverter_body);
    log.clear();
    const kelv_test::RunResult run = kelv_test::run_design(register_body_design);
    ASSERT_EQ(run.status, 0) << run.notes;
    std::vector<std::string> seen;
    for (const kelv_test::Call& c : log.calls())
        seen.push_back(std::to_string(c.time) + ": " + c.who);
    // The probe, bound to the body's own signal, sees mid in the active
    // region; y follows in the non-blocking region of the same step.
    const std::vector<std::string> expected = {"0: y=1", "1000: p=0", "1000: y=0", "2000: p=x",
                                               "2000: y=x"};
    EXPECT_EQ(seen, expected);
}

TEST(ModuleBody, ItsErrorsNameTheFileAndItem)
{
    kelv::register_module_body(inverter_body);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kelv_module_body_test";
    fs::create_directories(dir);
    const auto inv_file = [&](const std::string& items, const std::string& body) {
        // The stream is a temporary, so the file is flushed and closed before its path is
        // returned.
        std::ofstream((dir / "inv.json").string())
            << R"({"format": "kelvengine-didat", "version": 1, "name": "test_inv", )"
            << R"("module": "inv", "items": [)" << items << R"(], "inverter": )" << body << "}";
        return (dir / "inv.json").string();
    };
    const std::string ports = R"({"kind": "net", "name": "in", "width": 1, "port": "input"},
                                 {"kind": "net", "name": "out", "width": 1, "port": "output"})";
    struct Case {
        const char* name;
        std::string items, body, expected;
    };
    // Each case breaks one thing: the second has a valid body, so only the process item can be
    // refused.
    const Case cases[] = {
        {"body of the wrong type", ports, "[]", "'inverter' is not an object"},
        {"a process item", ports + R"(, {"kind": "process", "name": "p"})", "{}",
         "item 'p': a module with field 'inverter' has no process items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = inv_file(c.items, c.body);
        const kelv_test::RunResult run = kelv_test::run_design([&] {
            kiv_register_didat("test_inv", file.c_str());
            kiv_register_tops("test_inv");
        });
        EXPECT_EQ(run.status, 1);
        // Compares the whole output, so an extra message fails too.
        EXPECT_EQ(run.notes, "kelvengine: " + file + ": " + c.expected + "\n");
    }
    // Reached even after a mismatch, because EXPECT checks do not leave the test.
    fs::remove_all(dir);
}

}  // namespace
