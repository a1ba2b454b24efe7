// The layout digest: the documented algorithm, and exactly the changes that
// move a record or change what module code relies on change it.
#include <gtest/gtest.h>

#include <string>

#include "design_error.h"
#include "layout_digest.h"
#include "module_body.h"

namespace {

// Every kind of item, with the fields that the digest leaves out too.
const std::string module = R"({"format": "kelvengine-didat", "version": 1, "name": "m",
  "module": "m", "items": [
    {"kind": "variable", "name": "v", "width": 8, "signed": true, "init": 3},
    {"kind": "net", "name": "n", "width": 4, "port": "output"},
    {"kind": "net", "name": "n2", "width": 4},
    {"kind": "array", "name": "mem", "width": 16, "range": [0, 7]},
    {"kind": "process", "name": "p"},
    {"kind": "process", "name": "q"},
    {"kind": "event", "name": "e", "process": "p", "on": [{"signal": "v", "edge": "posedge"}]},
    {"kind": "driver", "name": "d", "net": "n"},
    {"kind": "task", "name": "t", "wait_points": [{"on": [{"signal": "v", "edge": "change"}]}]},
    {"kind": "counter", "name": "c"}],
  "instances": [{"name": "u", "module": "child", "ports": {"a": "n"}}]})";

std::string digest_of(const std::string& text)
{
    return kelv::layout_digest(kelv::read_module_text("m.json", text, "m").items);
}

TEST(LayoutDigest, IsFnv1a64OfTheCanonicalText)
{
    // FNV-1a 64 of "variable v 8 signed\nnet n 4\nnet n2 4\narray mem 16 0 7\n
    // process p\nprocess q\nevent e p\ndriver d n\ntask t 1\ncounter c\n".
    EXPECT_EQ(digest_of(module), "74523fb6499113fe");
}

TEST(LayoutDigest, ChangesWithWhatModuleCodeReliesOnAndOnlyWithThat)
{
    struct Case {
        const char* what;
        std::string from, to;
        bool changes;
    };
    const Case cases[] = {
        {"two items swapped", R"("p"},
    {"kind": "process", "name": "q"})",
         R"("q"},
    {"kind": "process", "name": "p"})", true},
        {"a name", R"("name": "c")", R"("name": "k")", true},
        {"a kind", R"("kind": "net", "name": "n2")", R"("kind": "variable", "name": "n2")", true},
        {"a width", R"("name": "v", "width": 8)", R"("name": "v", "width": 9)", true},
        {"signedness", R"("signed": true)", R"("signed": false)", true},
        {"an element width", R"("width": 16, "range")", R"("width": 32, "range")", true},
        {"an array's range", R"("range": [0, 7])", R"("range": [7, 0])", true},
        {"a process added", R"({"kind": "counter")", R"({"kind": "process", "name": "r"},
                                                        {"kind": "counter")", true},
        {"the process an event wakes", R"("process": "p")", R"("process": "q")", true},
        {"the net a driver drives", R"("net": "n")", R"("net": "n2")", true},
        {"the wait points of a task", R"("wait_points": [{)", R"("wait_points": [{"on":
            [{"signal": "v", "edge": "change"}]}, {)", true},
        {"a start value", R"("init": 3)", R"("init": 4)", false},
        {"a port direction", R"("port": "output")", R"("port": "input")", false},
        {"an event's trigger", R"("v", "edge": "posedge")", R"("n", "edge": "negedge")", false},
        {"a wait point's trigger", R"("v", "edge": "change")", R"("n2", "edge": "posedge")",
         false},
        {"an instance's connection", R"({"a": "n"})", R"({"a": "n2"})", false},
        {"the spacing", R"(, "width": 4})", R"(,"width":4 })", false},
    };
    const std::string original = digest_of(module);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string changed = module;
        const std::size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, c.from.size(), c.to);
        EXPECT_EQ(digest_of(changed) != original, c.changes);
    }
}

TEST(LayoutDigest, StampingAddsTheDigestAsTheFirstFieldAndKeepsTheRest)
{
    // A module without processes and tasks has no module code to match; its
    // body is not read here (a test may register its kind only at run time).
    const std::string without_code = R"({"format": "kelvengine-didat", "version": 1,
      "name": "w", "module": "w", "items": [{"kind": "counter", "name": "c"}], "body": {}})";
    EXPECT_EQ(kelv::stamp_layout_digest("w.json", without_code), without_code);

    const std::string stamped = kelv::stamp_layout_digest("m.json", module);
    EXPECT_EQ(stamped, "{\n  \"layout_digest\": \"74523fb6499113fe\"," + module.substr(1));
    EXPECT_EQ(digest_of(stamped), "74523fb6499113fe");
    try {
        kelv::stamp_layout_digest("m.json", stamped);
        ADD_FAILURE() << "stamped twice";
    } catch (const kelv::DesignDataError& e) {
        EXPECT_STREQ(e.what(), "m.json: has a field 'layout_digest' already");
    }
}

}  // namespace
