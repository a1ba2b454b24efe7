// kernel_calls.cpp - the kernel operations that module code calls, recorded
// on their way to the kernel. The tests link with --wrap for each of them
// (but the three with variadic arguments), so a call of kiv_<name> arrives
// at __wrap_kiv_<name> here, is recorded into the run in progress and goes
// on to the kernel's own __real_kiv_<name>.
#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "design_run.h"
#include "descriptors.h"
#include "processes.h"
#include "scheduler.h"
#include "signals.h"
#include "task.h"

namespace {

// An output argument, which the call writes: rendered as _.
struct Out {};
// Handed to Entry in place of a pointer the kernel has yet to write through, whose target holds no
// meaningful value at that time.
constexpr Out out;

// A resume-point number that the module code hands on: its value is the
// module code's own, so it is rendered as _.
struct Position {
    uint32_t value;
};

// The number of each invocation record by its latest creation.
std::map<const kiv_invocation*, int> invocation_numbers;
// Starts again with each kiv_init_design, together with the map.
int invocations_created = 0;

// "a.b.c" gives "c". Without a dot, rfind gives npos, which plus 1 wraps to 0, so the whole name
// is kept.
std::string last_part(const std::string& name) { return name.substr(name.rfind('.') + 1); }

// The name of a function of the test program (which exports its symbols),
// without namespace and parameters.
std::string function_name(const void* function)
{
    Dl_info info;
    // dladdr reports the nearest symbol at or below the address. Demanding the exact address gives
    // "?" for a function without an exported symbol, instead of the name of its neighbour.
    if (!dladdr(function, &info) || info.dli_saddr != function || !info.dli_sname) return "?";
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. It gives null for
    // a name that is not a mangled C++ one, and then the symbol is used as it stands.
    const std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    std::string name = plain ? plain.get() : info.dli_sname;
    // The parameters go first, because their types may contain colons that the search for the last
    // ':' would find. "alu_test::Initial_1_0(...)" becomes "Initial_1_0".
    name = name.substr(0, name.find('('));
    return name.substr(name.rfind(':') + 1);
}

// The static type of an argument picks its overload, so a new record type needs one here to show
// its name. A pointer without its own overload converts to const void* and shows only as "address"
// or "null", which keeps the text independent of where objects lie in memory.
std::string render(Out) { return "_"; }
std::string render(Position) { return "_"; }
std::string render(int n) { return std::to_string(n); }
std::string render(uint64_t n) { return std::to_string(n); }
std::string render(int64_t n) { return std::to_string(n); }
std::string render(const char* text) { return text ? text : "null"; }
std::string render(const void* p) { return p ? "address" : "null"; }
std::string render(kiv_instance*) { return "inst"; }

std::string render(kiv_pair p)
{
    // Two 32-bit numbers in this form take at most 21 characters and the end mark, so the buffer
    // holds any pair.
    char text[32];
    if (p.unknown)
        std::snprintf(text, sizeof text, "0x%x/0x%x", p.value, p.unknown);
    else
        std::snprintf(text, sizeof text, "0x%x", p.value);
    return text;
}

// Only the first pair is read, so two wide values that differ above bit 31 give the same text.
std::string render(const kiv_pair* value) { return value ? render(*value) : "null"; }

std::string render(char** argv)
{
    std::string text = "[";
    // Ends at the null entry, not at argc: an array with the one entry "testbench_tests" shows as
    // [testbench_tests], and a null array as [].
    for (char** a = argv; a && *a; ++a) text += (a == argv ? "" : ", ") + std::string(*a);
    return text + "]";
}

// This overload and the next ones read through the pointer without a test, so unlike a value or an
// invocation these arguments must not be null.
std::string render(kiv_var* var) { return last_part(var->signal->name); }
std::string render(kiv_driver* driver) { return last_part(driver->impl->net->name); }
std::string render(kiv_task_scope* scope) { return last_part(scope->impl->name); }
std::string render(const kiv_elem_desc* element) { return "elem" + std::to_string(element->width); }

std::string render(const kiv_array_desc* array)
{
    return "[" + std::to_string(array->left) + ":" + std::to_string(array->right) + "]";
}

std::string render(kiv_process_block* process)
{
    // A block is known by the function it runs, so two blocks that share a function look alike in
    // the text.
    return function_name(reinterpret_cast<const void*>(process->impl->function));
}

std::string render(kiv_invocation* invocation)
{
    if (!invocation) return "null";
    // Only the address serves as key and the record itself is not read. A record without a number
    // shows as "inv?" and is not given one here.
    const auto n = invocation_numbers.find(invocation);
    return n == invocation_numbers.end() ? "inv?" : "inv" + std::to_string(n->second);
}

std::string render(kiv_wait_point* point)
{
    // Reads the wait point's invocation and index, for example inv1.wp2.
    return render(point->invocation) + ".wp" + std::to_string(point->index);
}

// A process or task table, by its first slot's function.
template <class Function>
std::string table_text(const Function* table)
{
    // Slot 0 is read without a test, so the table must have at least one slot.
    return "[" + function_name(reinterpret_cast<const void*>(table[0])) + " ...]";
}

std::string render(const kiv_process_fn* table) { return table_text(table); }
std::string render(const kiv_task_fn* table) { return table_text(table); }

// One call's entry in the run in progress: made before the kernel runs the
// call, so that it shows the arguments as they were and comes before what
// the call itself leads to (the whole run, for kiv_run_simulation).
class Entry {
public:
    template <class... Args>
    explicit Entry(const char* operation, const Args&... args)
    {
        // Outside a run nothing is recorded and index_ stays `none`, while the wrapper still
        // forwards its call.
        if (!design_run::recording) return;
        std::string text = operation;
        text += '(';
        const char* separator = "";
        ((text += separator, text += render(args), separator = ", "), ...);
        text += ')';
        // The position is kept and not a reference, because calls nested in this one append to the
        // same vector and may move its elements.
        index_ = design_run::recording->calls.size();
        // Stamped with the time before the kernel acts, which matters for a call that advances the
        // clock, as kiv_run_simulation does.
        design_run::recording->calls.push_back({kelv::scheduler.now(), std::move(text)});
    }

    // Appends what the call gave: its result or its output values.
    template <class... Values>
    void gave(const Values&... values)
    {
        // The second test covers an entry that was constructed while no run was in progress: it
        // has no text to extend even if a recording exists by now.
        if (!design_run::recording || index_ == none) return;
        std::string& text = design_run::recording->calls[index_].text;
        // The arrow comes before the first value and commas between the others: 0x9f and 0x90 add
        // " -> 0x9f, 0x90".
        const char* separator = " -> ";
        ((text += separator, text += render(values), separator = ", "), ...);
    }

private:
    // The largest std::size_t, which no vector position can reach.
    static constexpr std::size_t none = ~std::size_t{0};
    std::size_t index_ = none;
};

}  // namespace

namespace design_run {

void note(std::string text)
{
    // Stamped like a kernel call and placed after the entries made so far, so a test can see its
    // order among them. Without a run in progress the text is dropped.
    if (recording) recording->calls.push_back({kelv::scheduler.now(), std::move(text)});
}

}  // namespace design_run

extern "C" {

// The linker binds the __real_ names to the kernel's functions by name alone. With C linkage a
// parameter list that differs from the kernel's would still link, so these declarations must be
// kept equal to it.
int __real_kiv_init_design(int argc, char** argv);
void __real_kiv_register_info(void* info);
void __real_kiv_register_min_prec_unit(int exponent);
void __real_kiv_register_didat(const char* name, const char* path);
void __real_kiv_register_executes(const kiv_process_fn* table);
void __real_kiv_register_subprogram_executes(const kiv_task_fn* table);
void __real_kiv_register_tops(const char* name);
int __real_kiv_run_simulation(int argc, char** argv);
int __real_kiv_set_current_line(int line, const char* path);
int __real_kiv_process_wait(kiv_process_block* process, uint64_t delay);
void __real_kiv_vlogvar_assign_value(kiv_var* var, const kiv_pair* value, int zero, int offset,
                                     int count);
void __real_kiv_vlogvar_wait_assign_value(kiv_var* var, const kiv_pair* value, int zero, int offset,
                                          int count, int64_t delay);
void __real_kiv_vlog_generic_convert_array_indices(kiv_pair* high, kiv_pair* low,
                                                   const kiv_elem_desc* element,
                                                   const kiv_array_desc* array, int dims, int one,
                                                   const kiv_pair* index, int index_width,
                                                   int index_kind);
void __real_kiv_vlog_generic_get_array_select_value(kiv_pair* result, int element_width,
                                                    const kiv_pair* array_value,
                                                    const kiv_elem_desc* element,
                                                    const kiv_array_desc* array, int dims, int one,
                                                    const kiv_pair* index, int index_width,
                                                    int index_kind);
void __real_kiv_vlog_get_indexed_partselect(kiv_pair* result, int result_width,
                                            const kiv_pair* source,
                                            const kiv_elem_desc* source_element, int two,
                                            const kiv_pair* base, int base_width, int base_kind,
                                            const kiv_pair* width, int width_width, int width_kind,
                                            int ascending);
int __real_kiv_vlog_signed_case_compare(const kiv_pair* a, int aw, const kiv_pair* b, int bw);
int __real_kiv_driver_vfirst_trans(kiv_driver* driver, int low, int high);
kiv_invocation* __real_kiv_create_subprogram_invocation(kiv_process_block* process, int zero,
                                                        kiv_instance* inst, kiv_task_scope* scope,
                                                        int zero_again, kiv_invocation* caller);
void __real_kiv_vlog_subprogram_pushinvocation(kiv_task_scope* scope, kiv_invocation* inv);
void __real_kiv_vlog_subprogram_popinvocation(kiv_task_scope* scope);
void __real_kiv_delete_subprogram_invocation(kiv_task_scope* scope, kiv_invocation* inv,
                                             kiv_instance* inst, kiv_process_block* process,
                                             kiv_invocation* caller);
int __real_kiv_vlog_subprograminvocation_setJumpstate(kiv_invocation* inv,
                                                      kiv_process_block* process,
                                                      uint32_t position);
int __real_kiv_vlog_subprogram_setdisablestate(kiv_task_scope* scope, uint32_t end_point);
int __real_kiv_vlog_dispose_subprogram_invocation(kiv_invocation* inv);
void __real_kiv_wp_set_status(kiv_wait_point* wait_point, int status);
int __real_kiv_vlog_finish(int level);

int __wrap_kiv_init_design(int argc, char** argv)
{
    // Cleared before the entry is made, so the first invocation of each design is inv1 and no
    // record of an earlier run keeps its number.
    invocation_numbers.clear();
    invocations_created = 0;
    Entry e("init_design", argc, argv);
    return __real_kiv_init_design(argc, argv);
}

void __wrap_kiv_register_info(void* info)
{
    Entry e("register_info", static_cast<const void*>(info));
    __real_kiv_register_info(info);
}

void __wrap_kiv_register_min_prec_unit(int exponent)
{
    Entry e("register_min_prec_unit", exponent);
    __real_kiv_register_min_prec_unit(exponent);
}

void __wrap_kiv_register_didat(const char* name, const char* path)
{
    Entry e("register_didat", name, path);
    __real_kiv_register_didat(name, path);
}

void __wrap_kiv_register_executes(const kiv_process_fn* table)
{
    // The table shows by its first slot, so a change in its later slots does not alter this text.
    Entry e("register_executes", table);
    __real_kiv_register_executes(table);
}

void __wrap_kiv_register_subprogram_executes(const kiv_task_fn* table)
{
    Entry e("register_subprogram_executes", table);
    __real_kiv_register_subprogram_executes(table);
}

void __wrap_kiv_register_tops(const char* name)
{
    Entry e("register_tops", name);
    __real_kiv_register_tops(name);
}

int __wrap_kiv_run_simulation(int argc, char** argv)
{
    // Constructed before the simulation, so this entry precedes those of all calls that the
    // simulation makes.
    Entry e("run_simulation", argc, argv);
    const int status = __real_kiv_run_simulation(argc, argv);
    // Finds its entry by position, far back in the list by now, and adds the status there.
    e.gave(status);
    return status;
}

int __wrap_kiv_set_current_line(int line, const char* path)
{
    Entry e("set_current_line", line, path);
    // The location is also kept in structured form, for the check against the source text. The
    // path is stored as a pointer, so the string must outlive the Outcome.
    if (design_run::recording)
        design_run::recording->lines.push_back({kelv::scheduler.now(), line, path});
    return __real_kiv_set_current_line(line, path);
}

int __wrap_kiv_process_wait(kiv_process_block* process, uint64_t delay)
{
    // The kernel's result goes back to the module code but is not passed to gave, so the text of
    // this call ends at its closing parenthesis.
    Entry e("process_wait", process, delay);
    return __real_kiv_process_wait(process, delay);
}

void __wrap_kiv_vlogvar_assign_value(kiv_var* var, const kiv_pair* value, int zero, int offset,
                                     int count)
{
    {
        // The value is rendered before the kernel stores it. Of a wide value the text shows bits
        // 31..0, with `count` telling the full width.
        Entry e("vlogvar_assign_value", var, value, zero, offset, count);
        __real_kiv_vlogvar_assign_value(var, value, zero, offset, count);
    }
    // The hook runs after the kernel's assignment, so what it writes is not overwritten by it. A
    // hook that uses set_variable does not come back here, because that function calls the kernel
    // directly.
    if (design_run::recording && design_run::after_assign) design_run::after_assign(var);
}

void __wrap_kiv_vlogvar_wait_assign_value(kiv_var* var, const kiv_pair* value, int zero, int offset,
                                          int count, int64_t delay)
{
    // The hook does not run here: it follows only the assignment without a delay argument above.
    Entry e("vlogvar_wait_assign_value", var, value, zero, offset, count, delay);
    __real_kiv_vlogvar_wait_assign_value(var, value, zero, offset, count, delay);
}

void __wrap_kiv_vlog_generic_convert_array_indices(kiv_pair* high, kiv_pair* low,
                                                   const kiv_elem_desc* element,
                                                   const kiv_array_desc* array, int dims, int one,
                                                   const kiv_pair* index, int index_width,
                                                   int index_kind)
{
    // Both bounds are shown as _, since the kernel has not written them yet.
    Entry e("vlog_generic_convert_array_indices", out, out, element, array, dims, one, index,
            index_width, index_kind);
    __real_kiv_vlog_generic_convert_array_indices(high, low, element, array, dims, one, index,
                                                  index_width, index_kind);
    // High comes before low, as in the argument list. Unknown bits, which tell of a refused index,
    // show after the slash.
    e.gave(*high, *low);
}

void __wrap_kiv_vlog_generic_get_array_select_value(kiv_pair* result, int element_width,
                                                    const kiv_pair* array_value,
                                                    const kiv_elem_desc* element,
                                                    const kiv_array_desc* array, int dims, int one,
                                                    const kiv_pair* index, int index_width,
                                                    int index_kind)
{
    // The array's value as a whole is named by its descriptors.
    Entry e("vlog_generic_get_array_select_value", out, element_width, "values", element, array,
            dims, one, index, index_width, index_kind);
    __real_kiv_vlog_generic_get_array_select_value(result, element_width, array_value, element,
                                                   array, dims, one, index, index_width,
                                                   index_kind);
    // Bits 31..0 of the element. The rest of a wider element does not show.
    e.gave(*result);
}

void __wrap_kiv_vlog_get_indexed_partselect(kiv_pair* result, int result_width,
                                            const kiv_pair* source,
                                            const kiv_elem_desc* source_element, int two,
                                            const kiv_pair* base, int base_width, int base_kind,
                                            const kiv_pair* width, int width_width, int width_kind,
                                            int ascending)
{
    // The source, base and width operands each show their first pair, followed by their own
    // descriptor or width and kind, so the text tells which part was asked for.
    Entry e("vlog_get_indexed_partselect", out, result_width, source, source_element, two, base,
            base_width, base_kind, width, width_width, width_kind, ascending);
    __real_kiv_vlog_get_indexed_partselect(result, result_width, source, source_element, two, base,
                                           base_width, base_kind, width, width_width, width_kind,
                                           ascending);
    // The first pair of the selected part, read only after the kernel has written it.
    e.gave(*result);
}

// The result argument of the arithmetic and the signed comparisons is shown
// as the caller hands it over, since the caller clears it first.
#define KIV_RECORD_ARITHMETIC(name)                                                           \
    void __real_kiv_##name(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b, \
                           int bw);                                                           \
    void __wrap_kiv_##name(kiv_pair* r, int rw, const kiv_pair* a, int aw, const kiv_pair* b, \
                           int bw)                                                            \
    {                                                                                         \
        Entry e(#name, static_cast<const kiv_pair*>(r), rw, a, aw, b, bw);                    \
        __real_kiv_##name(r, rw, a, aw, b, bw);                                               \
        e.gave(*r);                                                                           \
    }

// Each line declares the kernel's function and defines its wrapper, with the name as the text of
// the entry. Adding 1 and 2 in 32 bits to a cleared result reads "vlog_signed_add(0x0, 32, 0x1,
// 32, 0x2, 32) -> 0x3". Another operation with this signature needs a line here and its --wrap
// option at the link.
KIV_RECORD_ARITHMETIC(vlog_signed_add)
KIV_RECORD_ARITHMETIC(vlog_signed_minus)
KIV_RECORD_ARITHMETIC(vlog_signed_multiply)
KIV_RECORD_ARITHMETIC(vlog_unsigned_minus)
KIV_RECORD_ARITHMETIC(vlog_signed_less)
KIV_RECORD_ARITHMETIC(vlog_signed_equal)

#undef KIV_RECORD_ARITHMETIC

int __wrap_kiv_vlog_signed_case_compare(const kiv_pair* a, int aw, const kiv_pair* b, int bw)
{
    // Written out because this comparison returns its result and has no result argument, which the
    // macro requires.
    Entry e("vlog_signed_case_compare", a, aw, b, bw);
    const int result = __real_kiv_vlog_signed_case_compare(a, aw, b, bw);
    // Rendered as a decimal number, not as a value pair.
    e.gave(result);
    return result;
}

int __wrap_kiv_driver_vfirst_trans(kiv_driver* driver, int low, int high)
{
    Entry e("driver_vfirst_trans", driver, low, high);
    const int result = __real_kiv_driver_vfirst_trans(driver, low, high);
    // Read after the kernel's transfer, from the net itself, so the value is the one the net then
    // has. It is the net's first pair whatever `low` and `high` are, and the name is the full
    // hierarchical one, where the call's text has only the last part.
    if (design_run::recording)
        design_run::recording->transfers.push_back(
            {kelv::scheduler.now(), driver->impl->net->name, driver->impl->net->value[0]});
    return result;
}

kiv_invocation* __wrap_kiv_create_subprogram_invocation(kiv_process_block* process, int zero,
                                                        kiv_instance* inst, kiv_task_scope* scope,
                                                        int zero_again, kiv_invocation* caller)
{
    // The caller is rendered before the new record is numbered, so it shows under its own number,
    // or as null when there is none.
    Entry e("create_subprogram_invocation", process, zero, inst, scope, zero_again, caller);
    kiv_invocation* const invocation =
        __real_kiv_create_subprogram_invocation(process, zero, inst, scope, zero_again, caller);
    // The kernel reuses the records of finished calls: each creation is a new number.
    invocation_numbers[invocation] = ++invocations_created;
    // Must follow the numbering: before it, a reused record would show the number of its earlier
    // call, and a new one "inv?".
    e.gave(invocation);
    return invocation;
}

void __wrap_kiv_vlog_subprogram_pushinvocation(kiv_task_scope* scope, kiv_invocation* inv)
{
    // The text pairs the task's name with the invocation's number, so nested calls of one task can
    // be told apart.
    Entry e("vlog_subprogram_pushinvocation", scope, inv);
    __real_kiv_vlog_subprogram_pushinvocation(scope, inv);
}

void __wrap_kiv_vlog_subprogram_popinvocation(kiv_task_scope* scope)
{
    // The kernel is told only the scope, so the text does not name the invocation that is popped.
    Entry e("vlog_subprogram_popinvocation", scope);
    __real_kiv_vlog_subprogram_popinvocation(scope);
}

void __wrap_kiv_delete_subprogram_invocation(kiv_task_scope* scope, kiv_invocation* inv,
                                             kiv_instance* inst, kiv_process_block* process,
                                             kiv_invocation* caller)
{
    // The number stays in the map after the deletion, so later calls with this record still show
    // it until a creation reuses the address.
    Entry e("delete_subprogram_invocation", scope, inv, inst, process, caller);
    __real_kiv_delete_subprogram_invocation(scope, inv, inst, process, caller);
}

int __wrap_kiv_vlog_subprograminvocation_setJumpstate(kiv_invocation* inv,
                                                      kiv_process_block* process, uint32_t position)
{
    // Wrapping the number in Position selects the overload that hides it. The kernel still gets
    // the plain value.
    Entry e("vlog_subprograminvocation_setJumpstate", inv, process, Position{position});
    return __real_kiv_vlog_subprograminvocation_setJumpstate(inv, process, position);
}

int __wrap_kiv_vlog_subprogram_setdisablestate(kiv_task_scope* scope, uint32_t end_point)
{
    Entry e("vlog_subprogram_setdisablestate", scope, Position{end_point});
    return __real_kiv_vlog_subprogram_setdisablestate(scope, end_point);
}

int __wrap_kiv_vlog_dispose_subprogram_invocation(kiv_invocation* inv)
{
    // Rendered from the address alone, before the kernel disposes of the record.
    Entry e("vlog_dispose_subprogram_invocation", inv);
    return __real_kiv_vlog_dispose_subprogram_invocation(inv);
}

void __wrap_kiv_wp_set_status(kiv_wait_point* wait_point, int status)
{
    // The entry is made first, while the wait point still leads to its invocation and index.
    Entry e("wp_set_status", wait_point, status);
    __real_kiv_wp_set_status(wait_point, status);
}

int __wrap_kiv_vlog_finish(int level)
{
    // Recorded before the kernel acts on it, so the entry stands ahead of whatever the finish
    // leads to.
    Entry e("vlog_finish", level);
    return __real_kiv_vlog_finish(level);
}

}  // extern "C"

namespace design_run {

void set_variable(kiv_var* var, kiv_pair value, int width)
{
    // Calling the kernel's function directly leaves no entry and does not start the after_assign
    // hook, so a hook may use this without calling itself again. The value is a single pair, so
    // `width` must not exceed 32. The offset of 0 puts the bits at the low end of the variable.
    __real_kiv_vlogvar_assign_value(var, &value, 0, 0, width);
}

}  // namespace design_run
