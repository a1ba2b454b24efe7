// What one change of a signal fires, and in which order: the armed event
// records, then the armed task wait points, then the listeners, each group
// in the order added; a kind of change that no trigger waits for fires
// nothing; a lone trigger of any change (the shortcut of changed()) fires as
// any other. Each trigger queues work that notes its name when it runs, so
// the names come in the order in which the change queued the work.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "processes.h"
#include "scheduler.h"
#include "signals.h"
#include "task.h"

namespace {

using kelv::Edge;

std::vector<std::string> woken;

// A process whose instance record is its name, logged when it runs.
void log_name(kiv_instance* inst) { woken.emplace_back(reinterpret_cast<const char*>(inst)); }

struct Logged : kelv::Work, kelv::SignalListener {
    const char* name = nullptr;
    void run() override { woken.emplace_back(name); }
    void signal_changed(kiv_signal&) override { kelv::scheduler.activate(*this); }
};

// A trigger of the case: its kind, its edge, whether it is armed, its name.
enum class Kind { event, wait, listener };
struct Trigger {
    Kind kind;
    Edge edge;
    bool armed;
    const char* name;
};

struct Row {
    const char* what;
    kiv_pair from, to;
    std::vector<Trigger> triggers;  // in the order added
    std::vector<std::string> fired;
};

const std::vector<Row> rows = {
    {"groups in firing order, whatever the order added",
     {0, 0},
     {1, 0},
     {{Kind::listener, Edge::change, true, "listener"},
      {Kind::wait, Edge::posedge, true, "wait"},
      {Kind::event, Edge::change, true, "event"}},
     {"event", "wait", "listener"}},
    {"each group in the order added, only the armed and matching",
     {0, 0},
     {1, 0},
     {{Kind::event, Edge::posedge, true, "e1"},
      {Kind::event, Edge::negedge, true, "e2"},
      {Kind::event, Edge::change, false, "e3"},
      {Kind::event, Edge::change, true, "e4"},
      {Kind::wait, Edge::posedge, false, "w1"},
      {Kind::wait, Edge::change, true, "w2"},
      {Kind::wait, Edge::posedge, true, "w3"},
      {Kind::listener, Edge::negedge, true, "l1"},
      {Kind::listener, Edge::change, true, "l2"},
      {Kind::listener, Edge::posedge, true, "l3"}},
     {"e1", "e4", "w2", "w3", "l2", "l3"}},
    {"a falling change fires the triggers of negedge and change",
     {1, 0},
     {0, 0},
     {{Kind::event, Edge::posedge, true, "e1"},
      {Kind::event, Edge::negedge, true, "e2"},
      {Kind::wait, Edge::posedge, true, "w1"},
      {Kind::wait, Edge::negedge, true, "w2"},
      {Kind::listener, Edge::posedge, true, "l1"},
      {Kind::listener, Edge::change, true, "l2"}},
     {"e2", "w2", "l2"}},
    {"a change of no edge, with edge triggers only, fires nothing",
     {1, 1},
     {0, 1},
     {{Kind::event, Edge::posedge, true, "e1"},
      {Kind::wait, Edge::negedge, true, "w1"},
      {Kind::listener, Edge::posedge, true, "l1"}},
     {}},
    {"several listeners after empty groups",
     {0, 0},
     {1, 0},
     {{Kind::listener, Edge::change, true, "l1"}, {Kind::listener, Edge::change, true, "l2"}},
     {"l1", "l2"}},
    {"a lone event record", {0, 0}, {1, 1}, {{Kind::event, Edge::change, true, "e1"}}, {"e1"}},
    {"a lone event record, not armed", {0, 0}, {1, 0}, {{Kind::event, Edge::change, false, "e1"}}, {}},
    {"a lone wait point", {0, 0}, {1, 0}, {{Kind::wait, Edge::change, true, "w1"}}, {"w1"}},
    {"a lone listener", {0, 0}, {2, 0}, {{Kind::listener, Edge::change, true, "l1"}}, {"l1"}},
    {"no change, nothing fired", {1, 0}, {1, 0}, {{Kind::event, Edge::change, true, "e1"}}, {}},
};

// The records behind the triggers of one case.
struct Fixture {
    kelv::PairArena storage;
    kiv_signal signal;
    std::deque<kiv_event> events;
    std::deque<kiv_process> processes;
    std::deque<kiv_process_block> blocks;
    std::deque<kiv_invocation> invocations;
    std::deque<kiv_wait_point> points;
    std::deque<kelv::WaitSite> sites;
    std::deque<Logged> listeners;

    kiv_process& process(const char* name)
    {
        return processes.emplace_back(log_name,
                                      reinterpret_cast<kiv_instance*>(const_cast<char*>(name)));
    }

    void add(const Trigger& t)
    {
        switch (t.kind) {
        case Kind::event: {
            kiv_event& record = events.emplace_back(kiv_event{t.armed ? 1u : 0u, 0});
            kelv::watch(signal, t.edge, record, process(t.name));
            return;
        }
        case Kind::wait: {
            kelv::WaitSite& site = sites.emplace_back();
            kelv::watch(signal, t.edge, site);
            kiv_process_block& block = blocks.emplace_back();
            block.impl = &process(t.name);
            kiv_invocation& call = invocations.emplace_back();
            call.process = &block;
            kiv_wait_point& point = points.emplace_back(kiv_wait_point{0, 0, &call, nullptr});
            if (t.armed) site.arm(point);
            return;
        }
        case Kind::listener: {
            Logged& listener = listeners.emplace_back();
            listener.name = t.name;
            kelv::subscribe(signal, t.edge, listener);
            return;
        }
        }
    }
};

TEST(Triggers, AChangeFiresTheArmedAndMatchingInGroupOrder)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        woken.clear();
        kelv::scheduler.reset();
        Fixture f;
        kelv::init_signal(f.signal, "s", 2, f.storage);
        f.signal.value[0] = row.from;
        for (const Trigger& t : row.triggers) f.add(t);
        kelv::update_whole(f.signal, row.to);
        EXPECT_EQ(kelv::scheduler.run(), 0);
        EXPECT_EQ(woken, row.fired);
    }
    kelv::scheduler.reset();
}

}  // namespace
