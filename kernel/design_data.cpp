/*
 * Turns the JSON design data of one module into a ModuleData, or throws at the first problem
 * found. read_module runs the passes in a fixed order: header fields, items, layout digest,
 * instances, module body. Items get their names, kinds and layout first and their other fields
 * afterwards, when the name index can already resolve references to item indices. A Where travels
 * down the calls to name the file and item in errors, and one Budget adds up the storage of all
 * items. Text stays a view into the parsed document until it is copied into the ModuleData.
 */
#include "design_data.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <unordered_set>

#include "bits.h"
#include "budget.h"
#include "design_error.h"
#include "digits.h"
#include "design_items.h"
#include "document.h"
#include "design_limits.h"
#include "layout_digest.h"
#include "module_body.h"
#include "quote.h"

namespace kelv {

namespace {

constexpr const char* format_name = "kelvengine-didat";
constexpr int format_version = 1;

// The item (or instance) being read: every error names it.
struct Where {
    // Both members are references, so the strings they are bound to must outlive the Where.
    const std::string& file;
    const std::string& item;

    [[noreturn]] void fail(const std::string& what) const
    {
        throw DesignDataError(file, item, what);
    }
};

// Refusing unknown fields keeps a misspelled optional field, say 'singed' for 'signed', from being
// skipped silently and leaving the default in force.
void check_fields(const JsonValue& object, const Where& where, std::initializer_list<std::string_view> known)
{
    for (const auto& [key, value] : object.members()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            where.fail("unknown field " + quote(key));
    }
}

const JsonValue& required(const JsonValue& object, const char* field, const Where& where)
{
    const JsonValue* const value = object.find(field);
    if (!value) where.fail(std::string("missing field '") + field + "'");
    return *value;
}

// The returned view points into the document's own text, so a caller that keeps it must copy it
// into a std::string.
std::string_view string_field(const JsonValue& object, const char* field, const Where& where)
{
    const JsonValue& value = required(object, field, where);
    if (!value.is_string()) where.fail(std::string("field '") + field + "' is not a string");
    return value.string();
}

int64_t integer(const JsonValue& value, const char* field, const Where& where)
{
    // An unsigned value above INT64_MAX is an integer in JSON but does not fit the return type, so
    // it is refused rather than wrapped to a negative number.
    if (!value.is_integer() || (value.is_unsigned() && value.as_uint64() > INT64_MAX))
        where.fail(std::string("field '") + field + "' is not an integer");
    return value.as_int64();
}

uint32_t width_field(const JsonValue& item, const Where& where)
{
    const int64_t width = integer(required(item, "width", where), "width", where);
    // The range is tested on the 64-bit value, as narrowing first would turn 4294967297 into 1.
    if (width < 1 || width > limits::width)
        where.fail("width " + std::to_string(width) + " is out of range 1 to " +
                   std::to_string(limits::width));
    return static_cast<uint32_t>(width);
}

// A start value: a JSON integer, or a string of 0 1 x z digits, most
// significant first; zero-extended to `width` bits.
std::vector<kiv_pair> start_value(const JsonValue& init, uint32_t width, const Where& where)
{
    std::vector<kiv_pair> value(pairs_for(width), kiv_pair{0, 0});
    if (init.is_unsigned() || (init.is_integer() && init.as_int64() >= 0)) {
        const uint64_t n = init.as_uint64();
        // Any bit left after the shift lies above the width: with width 3, 7 >> 3 is 0 and fits,
        // while 9 >> 3 is 1 and fails. The test for width < 64 comes first because shifting a
        // 64-bit value by 64 or more is undefined.
        if (width < 64 && (n >> width) != 0)
            where.fail("start value " + std::to_string(n) + " does not fit in " +
                       std::to_string(width) + " bits");
        value[0].value = static_cast<uint32_t>(n);
        // With a single pair the upper half of n is known to be 0 by the check above, so nothing
        // is lost by leaving it out. Pairs beyond the second keep their initial 0.
        if (value.size() > 1) value[1].value = static_cast<uint32_t>(n >> 32);
        return value;
    }
    // Negative integers also end up here, since the branch above takes only values from 0 up.
    if (!init.is_string() || init.string().empty())
        where.fail("start value is neither a non-negative integer nor a string of 0, 1, x, z");
    const std::string_view digits = init.string();
    // The count is of digits as written, leading zeros included: "0001" is too long for width 3
    // although its value would fit. The check also keeps the digits within the pairs allocated for
    // the width.
    if (digits.size() > width)
        where.fail("start value has " + std::to_string(digits.size()) +
                   " digits, more than the width " + std::to_string(width));
    if (const DigitsError e = read_digits(digits, width, value.data()); e.kind != DigitsError::Kind::none)
        where.fail(std::string("start value has the digit '") + e.digit + "'; only 0, 1, x, z");
    return value;
}

// Storage of an item is taken from `budget` before its start value is read.
void read_signal(const JsonValue& j, Item& item, const Where& where, Budget& budget)
{
    // Only a variable may have 'signed'; for a net the field is refused here, so the lookup below
    // finds nothing and is_signed stays false.
    if (item.kind == ItemKind::variable)
        check_fields(j, where, {"kind", "name", "width", "signed", "init", "port"});
    else
        check_fields(j, where, {"kind", "name", "width", "init", "port"});
    item.width = width_field(j, where);
    budget.take(Resource::storage_bits, item.width, where.file, where.item);
    if (const JsonValue* const s = j.find("signed")) {
        if (!s->is_boolean()) where.fail("field 'signed' is not true or false");
        item.is_signed = s->boolean();
    }
    // Without 'init' the vector stays empty, which stands for every bit x and differs from a start
    // value of 0.
    if (const JsonValue* const init = j.find("init")) item.init = start_value(*init, item.width, where);
    if (const JsonValue* const port = j.find("port")) {
        if (port->is_string("input"))
            item.port = PortDirection::input;
        else if (port->is_string("output"))
            item.port = PortDirection::output;
        else
            where.fail("field 'port' is neither \"input\" nor \"output\"");
    }
}

void read_array(const JsonValue& j, Item& item, const Where& where, Budget& budget)
{
    check_fields(j, where, {"kind", "name", "width", "range", "init"});
    item.width = width_field(j, where);
    const JsonValue& range = required(j, "range", where);
    if (!range.is_array() || range.size() != 2) where.fail("field 'range' is not [left, right]");
    const int64_t left = integer(range[0], "range", where);
    const int64_t right = integer(range[1], "range", where);
    if (left < INT32_MIN || left > INT32_MAX || right < INT32_MIN || right > INT32_MAX)
        where.fail("range bound out of the 32-bit range");
    // Either bound may be the larger, so [7:0] and [0:7] both give 8. The subtraction is done in
    // 64 bits because the full range of 32-bit bounds spans 4294967296 elements, one more than a
    // uint32_t holds.
    const uint64_t count = static_cast<uint64_t>(std::max(left, right) - std::min(left, right)) + 1;
    // The product is formed in 64 bits and checked before count is narrowed below: [0:1023] with
    // width 8 makes 8192 bits.
    if (count * item.width > limits::item_bits)
        where.fail("array of " + std::to_string(count * item.width) + " bits is larger than " +
                   std::to_string(limits::item_bits));
    item.array = {static_cast<int32_t>(left), static_cast<int32_t>(right),
                  static_cast<uint32_t>(count)};
    item.element = {item.width, pairs_for(item.width)};
    budget.take(Resource::storage_bits, count * item.width, where.file, where.item);
    // The start value describes one element, not the whole array, so it is held to the element's
    // width.
    if (const JsonValue* const init = j.find("init")) item.init = start_value(*init, item.width, where);
}

// The item that a field names, which must be of one of `kinds`.
std::size_t reference(const ModuleData& m, const JsonValue& j, const char* field, const Where& where,
                      std::initializer_list<ItemKind> kinds, const char* what)
{
    const std::string_view name = string_field(j, field, where);
    const Item* target = m.find(name);
    if (!target)
        where.fail(std::string("field '") + field + "' names " + quote(name) + ", which is no item");
    // Kinds were set for all items before any reference is read, so this test works for a target
    // declared later in the list too.
    if (std::find(kinds.begin(), kinds.end(), target->kind) == kinds.end())
        where.fail(std::string("field '") + field + "' names " + quote(name) + ", which is not " + what);
    // find returns a pointer into m.items, so the difference is the item's index. An index, unlike
    // the pointer, stays valid if the vector's storage moves.
    return static_cast<std::size_t>(target - m.items.data());
}

std::vector<Trigger> read_triggers(const ModuleData& m, const JsonValue& j, const Where& where)
{
    const JsonValue& on = required(j, "on", where);
    if (!on.is_array() || on.empty()) where.fail("field 'on' is not a non-empty list");
    std::vector<Trigger> triggers;
    for (const JsonValue& t : on.elements()) {
        if (!t.is_object()) where.fail("an entry of 'on' is not an object");
        check_fields(t, where, {"signal", "edge"});
        const std::size_t signal =
            reference(m, t, "signal", where, {ItemKind::variable, ItemKind::net, ItemKind::array},
                      "a variable, net or array");
        const std::string_view edge = string_field(t, "edge", where);
        // The trigger starts as 'change', so the chain below assigns only the two edges and
        // refuses any other word except "change" itself.
        Trigger trigger{signal, Edge::change};
        if (edge == "posedge")
            trigger.edge = Edge::posedge;
        else if (edge == "negedge")
            trigger.edge = Edge::negedge;
        else if (edge != "change")
            where.fail("edge " + quote(edge) + " is none of posedge, negedge, change");
        // This needs both the resolved item and the parsed edge, so it comes after them; arrays
        // can be watched only for any change.
        if (trigger.edge != Edge::change && m.items[signal].kind == ItemKind::array)
            where.fail("edge " + quote(edge) + " of array " + quote(m.items[signal].name) +
                       "; an array has only 'change'");
        triggers.push_back(trigger);
    }
    return triggers;
}

void read_references(ModuleData& m, const JsonValue& j, Item& item, const Where& where)
{
    switch (item.kind) {
    case ItemKind::event:
        check_fields(j, where, {"kind", "name", "process", "on"});
        item.target = reference(m, j, "process", where, {ItemKind::process}, "a process");
        item.on = read_triggers(m, j, where);
        break;
    case ItemKind::driver:
        check_fields(j, where, {"kind", "name", "net"});
        item.target = reference(m, j, "net", where, {ItemKind::net}, "a net");
        break;
    case ItemKind::task:
        check_fields(j, where, {"kind", "name", "wait_points"});
        // The field is optional and its list may be empty, but each wait point given needs an 'on'
        // list with at least one trigger, as an event does.
        if (const JsonValue* const points = j.find("wait_points")) {
            if (!points->is_array()) where.fail("field 'wait_points' is not a list");
            for (const JsonValue& point : points->elements()) {
                if (!point.is_object()) where.fail("an entry of 'wait_points' is not an object");
                check_fields(point, where, {"on"});
                item.wait_points.push_back(read_triggers(m, point, where));
            }
        }
        break;
    // The other kinds refer to no item, and read_items has already checked their fields.
    default: break;
    }
}

void read_items(ModuleData& m, const JsonValue& doc, Budget& budget)
{
    std::vector<LayoutItem> layout_items = read_layout_items(doc, m.file);
    // The layout is computed while layout_items is still whole; the loop below moves the names out
    // of it.
    m.layout = compute_layout(layout_items);
    // One running count per ItemKind, indexed by its value. Items of kinds variable, net, variable
    // get the ordinals 0, 0, 1, and after the loop each entry is the total of its kind.
    std::array<std::size_t, 8> counts{};
    m.items.reserve(layout_items.size());
    for (LayoutItem& li : layout_items) {
        Item& item = m.items.emplace_back();
        item.name = std::move(li.name);
        item.kind = li.kind;
        item.ordinal = counts[static_cast<std::size_t>(li.kind)]++;
    }
    // The index must be built before read_references and read_instances run, as both look names up
    // through find.
    m.index_items();
    m.processes = counts[static_cast<std::size_t>(ItemKind::process)];
    m.tasks = counts[static_cast<std::size_t>(ItemKind::task)];

    // Widths first, so that references may name items declared later.
    const JsonValue& list = *doc.find("items");
    // Here and in the loop below, list[i] and m.items[i] must be the same item, so layout_items
    // has to keep the number and order of the document's entries.
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        Item& item = m.items[i];
        const Where where{m.file, item.name};
        switch (item.kind) {
        case ItemKind::variable:
        case ItemKind::net: read_signal(list[i], item, where, budget); break;
        case ItemKind::array: read_array(list[i], item, where, budget); break;
        case ItemKind::process:
        case ItemKind::counter: check_fields(list[i], where, {"kind", "name"}); break;
        default: break;
        }
    }
    for (std::size_t i = 0; i < m.items.size(); ++i)
        read_references(m, list[i], m.items[i], Where{m.file, m.items[i].name});
}

void read_instances(ModuleData& m, const JsonValue& doc)
{
    const JsonValue* const list = doc.find("instances");
    if (!list) return;
    if (!list->is_array()) throw DesignDataError(m.file, "", "field 'instances' is not a list");
    std::unordered_set<std::string_view> names;  // of the instances, in the document
    for (std::size_t i = 0; i < list->size(); ++i) {
        const JsonValue& j = (*list)[i];
        // Stands in for the name in errors until the name itself has been read.
        const std::string position = "instance #" + std::to_string(i);
        if (!j.is_object()) throw DesignDataError(m.file, position, "not an object");
        const std::string_view given = string_field(j, "name", Where{m.file, position});
        const std::string name(given);
        const Where where{m.file, name};
        check_fields(j, where, {"name", "module", "ports"});
        // Instances share one name space with the module's items, so a clash with either is
        // refused. The set is given the view into the document, not the local name, which is gone
        // at the end of each round.
        if (m.find(name) || !names.insert(given).second) where.fail("name used twice");
        InstanceData instance;
        instance.name = name;
        // The module name and the ports below are stored as text; whether they exist is not
        // checked here.
        instance.module = string_field(j, "module", where);
        if (const JsonValue* const ports = j.find("ports")) {
            if (!ports->is_object()) where.fail("field 'ports' is not an object");
            for (const auto& [port, signal] : ports->members()) {
                if (!signal.is_string())
                    where.fail("port " + quote(port) + " is not connected to a name");
                instance.ports.emplace_back(port, signal.string());
            }
        }
        m.instances.push_back(std::move(instance));
    }
}

void read_body(ModuleData& m, const JsonValue& doc)
{
    for (const auto& [key, value] : doc.members()) {
        // These fields have been dealt with elsewhere. Any other key must name a kind of module
        // body, so this loop is also the check for unknown fields at the top level; a new
        // top-level field has to be added to this list.
        if (key == "format" || key == "version" || key == "name" || key == "module" ||
            key == "items" || key == "instances" || key == layout_digest_field)
            continue;
        const ModuleBody* kind = find_module_body(key);
        if (!kind) throw DesignDataError(m.file, "", "unknown field " + quote(key));
        // m.body is still null at the first body field, so a second one is caught whatever its
        // kind.
        if (m.body)
            throw DesignDataError(m.file, "", "field '" + std::string(key) + "' is a second module body");
        // The items are checked before the body is read, so kind->read gets a module that holds
        // only variables, nets and arrays. A process, event, driver, task or counter next to a
        // body field is an error.
        for (const Item& item : m.items) {
            if (item.kind != ItemKind::variable && item.kind != ItemKind::net &&
                item.kind != ItemKind::array)
                throw DesignDataError(m.file, item.name,
                                      "a module with field '" + std::string(key) + "' has no " +
                                          std::string(item_kind_name(item.kind)) + " items");
        }
        m.body = kind->read(value, m);
    }
}

// A stamped file's layout digest must be that of the items read: a file
// edited after the build no longer fits the module code built with it.
void check_layout_digest(ModuleData& m, const JsonValue& doc)
{
    // The digest is optional: a file without it is accepted, and layout_stamped stays false.
    if (!doc.contains(layout_digest_field)) return;
    const Where top{m.file, {}};
    const std::string_view stamped = string_field(doc, layout_digest_field, top);
    // The form is tested before the value, so a malformed digest gets its own message instead of
    // the one about a mismatch. The digests are compared as text, so uppercase digits are refused.
    // The cast is needed because std::isdigit is undefined for negative char values.
    if (stamped.size() != 16 || !std::all_of(stamped.begin(), stamped.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
        }))
        top.fail(std::string("field '") + layout_digest_field +
                 "' is not 16 lowercase hexadecimal digits");
    if (stamped != layout_digest(m.items))
        top.fail(std::string("no longer matches the program it was built for (its items do not "
                             "give its '") +
                 layout_digest_field + "')");
    m.layout_stamped = true;
}

ModuleData read_module(const std::string& file, const JsonValue& doc, const std::string& name)
{
    // The empty item name is a temporary bound to a reference member; brace initialization keeps
    // it alive as long as `top`. With an empty item, errors concern the file as a whole.
    const Where top{file, {}};
    if (!doc.is_object()) top.fail("not a JSON object");
    const std::string_view format = string_field(doc, "format", top);
    if (format != format_name) top.fail("format " + quote(format) + " is not '" + format_name + "'");
    const int64_t version = integer(required(doc, "version", top), "version", top);
    // The version must be equal, so older and newer files are refused alike.
    if (version != format_version)
        top.fail("version " + std::to_string(version) + " is not " +
                 std::to_string(format_version));

    ModuleData m;
    m.file = file;
    m.name = std::string(string_field(doc, "name", top));
    if (m.name != name)
        top.fail("names module " + quote(m.name) + " but is registered as " + quote(name));
    m.module = string_field(doc, "module", top);
    // The budget starts at zero for each module read, so the storage limit applies here to the
    // items of one module.
    Budget budget;
    // The order matters: the digest is computed from the items, read_instances looks for name
    // clashes among them, and read_body checks their kinds.
    read_items(m, doc, budget);
    check_layout_digest(m, doc);
    read_instances(m, doc);
    read_body(m, doc);
    return m;
}

}  // namespace

namespace {

// The name of item k, for the index.
struct ItemName {
    const std::vector<Item>& items;
    std::string_view operator()(uint32_t k) const { return items[k].name; }
};

}  // namespace

void ModuleData::index_items()
{
    // The index is given item numbers and gets the names through ItemName, so it has to be rebuilt
    // when items are added, removed, reordered or renamed.
    index.reset(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        index.insert(items[i].name, static_cast<uint32_t>(i), ItemName{items});
}

const Item* ModuleData::find(std::string_view name) const
{
    const uint32_t i = index.find(name, ItemName{items});
    // The pointer is into `items` and is valid only until that vector reallocates.
    return i == NameIndex::none ? nullptr : &items[i];
}

ModuleData read_module_data(const std::string& file, const std::string& name)
{
    // The file is read inside the lambda too, so naming_file also covers errors from
    // read_document_file.
    return naming_file(file, [&] { return read_module_text(file, read_document_file(file), name); });
}

ModuleData read_module_text(const std::string& file, const std::string& text,
                            const std::string& name)
{
    // The parsed document is a temporary that lasts until read_module returns, so whatever the
    // ModuleData keeps must be a copy and not a view into it.
    return naming_file(file, [&] { return read_module(file, parse_document(file, text).root(), name); });
}

}  // namespace kelv
