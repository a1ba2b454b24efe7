// alu_regfile.cpp - module code of the register file (alu/alu_regfile.v):
// its registration and process table, the bank-filling block, the read
// machine's state register and next-state-and-output block, and the three
// output assignments.
//
// Every statement reports its source line first. The two always blocks have
// one resume point, just after their event control; the other processes
// store none.
#include <array>
#include <cstdint>

#include "alu_modules.h"
#include "kiv.h"
#include "kiv_forms.h"
#include "kiv_inline.h"
#include "kiv_module.h"
#include "layout/alu_regfile.h"

namespace alu_regfile {

namespace L = alu_regfile_layout;

// Passed as a template argument to kiv::line below, so it must stay a constexpr array with static
// storage; a plain pointer to the literal would not be accepted there.
constexpr char ng0[] = "alu/alu_regfile.v";

namespace {

// The module's four-state constants: each number from 0 to 255 as one word
// pair. They are the bank indices and bytes, the state numbers, the window
// bounds and the status values.
constexpr std::array<kiv_pair, 256> numbers = [] {
    // Built at compile time, so the table is ready before any process or registration function
    // runs. The second word of each pair marks unknown bits, and zero there makes every entry a
    // fully known number.
    std::array<kiv_pair, 256> table{};
    for (uint32_t n = 0; n < table.size(); ++n) table[n] = kiv_pair{n, 0};
    return table;
}();

// Hands out a pointer into static storage, which stays valid after the calling process returns.
// The index is not checked, so n must be 0 to 255; 0xFF, the top of the last window, is the
// largest one used here.
const kiv_pair* number(unsigned n) { return &numbers[n]; }

// Read-machine states. st_confirm2 is 2 + 1, computed wherever it is used.
constexpr unsigned st_reset = 0;
// A read passes through the states 1, 2, 3, 4 and back to 1, one step for each firing of the state
// register's event. The address must therefore be seen in st_capture and again in both confirm
// states before st_respond answers.
constexpr unsigned st_capture = 1;
constexpr unsigned st_confirm1 = 2;
constexpr unsigned st_respond = 4;

// The status variable is 2 bits wide, so 3 sets both bits. It is also what distinguishes an
// unmapped address from a stored zero: address 0xC3 reads bank_high[35], which is 0x00 with status
// 0, while 0x10 gives 0x00 with status 3.
constexpr unsigned status_ok = 0;
constexpr unsigned status_unmapped = 3;

// Resume point of the always blocks: just after their event control.
constexpr uint32_t after_event = 1;

constexpr auto line = kiv::line<ng0>;
using kiv::value;
using kiv::var;

// Blocking write of a whole variable of `width` bits.
void assign(kiv_instance* inst, kiv_at<kiv_var> variable, const kiv_pair* v, int width)
{
    // The width has to be that of the whole variable: 1 for valid_n_reg, 2 for status_reg, 8 for
    // the address, offset and data registers, 32 for next_state. The write takes effect at once,
    // so later statements of the same run read the new value.
    kiv::assign(var(inst, variable), v, width);
}

// Returns the sum by value, so a caller that needs a pointer must first keep it in a local, as
// confirm1_item and the case on state do.
kiv_pair st_confirm2() { return kiv::signed_add(number(2), number(1)); }

// bank[index] = byte, on its own source line.
void fill(kiv_instance* inst, kiv_at<kiv_var> bank, int source_line, unsigned index,
          unsigned byte)
{
    line(source_line);
    // The byte comes before the index here, the reverse of this function's own parameter order.
    // Both are below 256, so swapping them would compile and quietly fill the wrong elements.
    kiv::element_write(var(inst, bank), number(byte), number(index));
}

// state <= v: a non-blocking write, stored at the end of the time step.
void schedule_state(kiv_instance* inst, const kiv_pair* v)
{
    // Because the store is delayed, the next-state block sees the new state only after the state
    // register block has finished. When two writes are scheduled in one run, the later one decides
    // the value, and the reset relies on this.
    kiv_vlogvar_wait_assign_value(kiv_rec(inst, L::state), v, 0, 0, 32, 0);
}

// An if statement whose taken branch is a begin-end block on the same line:
// the line is reported for the if, and again for the block when it is taken.
template <class Condition>
bool if_block(int source_line, Condition condition)
{
    // The condition is passed as a callable so that it is evaluated after its line has been
    // reported. An unknown result counts as false, as in a Verilog if, and leaves the second
    // report out.
    line(source_line);
    if (!kiv::truth(condition())) return false;
    line(source_line);
    return true;
}

// in_valid == 1
kiv_pair input_valid(kiv_instance* inst)
{
    return kiv::equal(*value(inst, L::in_valid), *number(1));
}

// (in_valid == 1) && (in_addr == addr_reg)
kiv_pair address_confirmed(kiv_instance* inst)
{
    // The address comparison is wrapped in a lambda so that it is evaluated only when the first
    // operand leaves the result open. If in_valid or a deciding address bit is x, the result is
    // not a known 1 and callers take their else branch.
    return kiv::logical_and(input_valid(inst), [inst] {
        return kiv::equal(*value(inst, L::in_addr), *value(inst, L::addr_reg));
    });
}

// (addr_reg >= lower) && (addr_reg <= upper)
kiv_pair in_window(kiv_instance* inst, unsigned lower, unsigned upper)
{
    // Both bounds are inclusive and the comparison is unsigned, so 0xA0 to 0xFF are not taken for
    // negative bytes. An address with x bits that leave the comparisons undecided is in no window.
    const kiv_pair addr = *value(inst, L::addr_reg);
    return kiv::logical_and(kiv::unsigned_greater_equal(addr, *number(lower)),
                            [&] { return kiv::unsigned_less_equal(addr, *number(upper)); });
}

// offset_reg = addr_reg - base
void take_offset(kiv_instance* inst, unsigned base)
{
    kiv_pair difference{0, 0};
    // The 8-bit address is widened to 32 bits for the subtraction and the result cut back to 8.
    // Callers test the window first, so the address is never below the base: 0x45 - 0x30 gives
    // 0x15, and the largest offsets are 0x4F and 0x5F, the last elements filled in their banks.
    kiv_vlog_unsigned_minus(&difference, 32, value(inst, L::addr_reg), 8, number(base), 32);
    assign(inst, L::offset_reg, &difference, 8);
}

// rdata_reg = bank[index], indexed by an 8-bit register.
void read_bank(kiv_instance* inst, kiv_at<kiv_var> bank, kiv_at<kiv_var> index)
{
    const kiv_var* array = var(inst, bank);
    kiv_pair byte;
    // The index operand is read as 8 bits wide, which fits addr_reg and offset_reg, the two
    // registers passed here. A wider index variable would need a different width argument.
    kiv_vlog_generic_get_array_select_value(&byte, 8, array->value, array->element,
                                            array->array, 2, 1, value(inst, index), 8, 2);
    assign(inst, L::rdata_reg, &byte, 8);
}

void reset_item(kiv_instance* inst)
{
    // The first report is for the item's begin-end block and the second for its first statement;
    // the other items follow the same pattern.
    line(300);
    line(301);
    assign(inst, L::addr_reg, number(0), 8);
    line(302);
    // Only next_state changes here. The state register goes on storing st_reset while it samples
    // rst_n as 0, so the machine moves to st_capture at the first firing after reset is released.
    assign(inst, L::next_state, number(st_capture), 32);
}

// Without a valid input next_state keeps the value of its last write.
void capture_item(kiv_instance* inst)
{
    line(305);
    line(306);
    // Clearing first means addr_reg holds 0 whenever the input is not valid. The block runs again
    // at each change of in_addr, so while the machine is in this state addr_reg follows the input,
    // and the last address before the state changes is the one to be confirmed.
    assign(inst, L::addr_reg, number(0), 8);
    if (if_block(307, [inst] { return input_valid(inst); })) {
        line(308);
        assign(inst, L::addr_reg, value(inst, L::in_addr), 8);
        line(309);
        // The state register gets here by copying next_state, which then already holds st_capture.
        // An input that has stayed idle since entry therefore keeps the machine waiting, and this
        // write is what lets it go on.
        assign(inst, L::next_state, number(st_confirm1), 32);
    }
}

void confirm1_item(kiv_instance* inst)
{
    line(313);
    line(314);
    // A dropped in_valid or a different in_addr sends the machine back to st_capture, where the
    // address is taken afresh. For example, 0x45 followed by 0x46 is not answered for either
    // address until one of them has been held through both confirm states.
    if (kiv::truth(address_confirmed(inst))) {
        line(315);
        const kiv_pair next = st_confirm2();
        assign(inst, L::next_state, &next, 32);
    } else {
        line(317);
        assign(inst, L::next_state, number(st_capture), 32);
    }
}

void confirm2_item(kiv_instance* inst)
{
    line(319);
    line(320);
    // Same test as in st_confirm1, against the same addr_reg: the confirm states do not write it,
    // so both compare with the address captured at the start.
    if (kiv::truth(address_confirmed(inst))) {
        line(321);
        assign(inst, L::next_state, number(st_respond), 32);
    } else {
        line(323);
        assign(inst, L::next_state, number(st_capture), 32);
    }
}

void respond_item(kiv_instance* inst)
{
    line(326);
    line(327);
    // Active low: 0 marks a response. It replaces the default 1 written earlier in the same run,
    // and since the function does not return in between, the output assignment sees just the final
    // value.
    assign(inst, L::valid_n_reg, number(0), 1);
    // The three windows do not overlap, so at most one branch applies; the order decides only
    // which source lines are reported. Addresses 0x10 to 0x2F and 0x80 to 0x9F fall between them
    // and reach the final else. The low window starts at 0, so addr_reg itself is the index.
    if (if_block(329, [inst] { return in_window(inst, 0x00, 0x0F); })) {
        line(330);
        assign(inst, L::status_reg, number(status_ok), 2);
        line(331);
        read_bank(inst, L::bank_low, L::addr_reg);
    } else if (if_block(334, [inst] { return in_window(inst, 0x30, 0x7F); })) {
        line(335);
        // Must come before read_bank, which indexes with the offset_reg written here. Address 0x45
        // gives offset 21, and bank_mid[21] is 0x58.
        take_offset(inst, 0x30);
        line(336);
        assign(inst, L::status_reg, number(status_ok), 2);
        line(337);
        read_bank(inst, L::bank_mid, L::offset_reg);
    } else if (if_block(341, [inst] { return in_window(inst, 0xA0, 0xFF); })) {
        line(342);
        // Address 0xA5 gives offset 5, and bank_high[5] is 0xFA.
        take_offset(inst, 0xA0);
        line(343);
        assign(inst, L::status_reg, number(status_ok), 2);
        line(344);
        read_bank(inst, L::bank_high, L::offset_reg);
    } else {
        line(347);
        line(348);
        assign(inst, L::status_reg, number(status_unmapped), 2);
        line(349);
        assign(inst, L::rdata_reg, number(0), 8);
    }
    line(351);
    // Applies to every branch, so a response lasts for one state, and a repeated read of the same
    // address has to be captured and confirmed again.
    assign(inst, L::next_state, number(st_capture), 32);
}

// Case-item match: bit for bit, x and z included.
bool matches(const kiv_pair* state, const kiv_pair* item)
{
    // An ordinary equality with an x bit would give x; this comparison gives a definite answer, so
    // a partly unknown state cannot be taken for a known one.
    return kiv_vlog_signed_case_compare(state, 32, item, 32) == 1;
}

// The body of the next-state-and-output block: the output defaults, then the
// case on state. A state outside the five (x before the first reset) matches
// no item and leaves only the defaults.
void next_state_and_outputs(kiv_instance* inst)
{
    line(294);
    line(295);
    // The defaults run before every case item because only st_respond writes the outputs. Without
    // them the last byte and its valid mark would remain visible after the machine had left that
    // state. next_state has no default, so each item is responsible for it.
    assign(inst, L::rdata_reg, number(0), 8);
    line(296);
    assign(inst, L::valid_n_reg, number(1), 1);
    line(297);
    assign(inst, L::status_reg, number(status_ok), 2);

    line(299);
    // The pointer can be kept through the whole chain of comparisons, since nothing in this block
    // writes state.
    const kiv_pair* state = value(inst, L::state);
    if (matches(state, number(st_reset)))
        reset_item(inst);
    else if (matches(state, number(st_capture)))
        capture_item(inst);
    else if (matches(state, number(st_confirm1)))
        confirm1_item(inst);
    else if (const kiv_pair item = st_confirm2(); matches(state, &item))
        confirm2_item(inst);
    else if (matches(state, number(st_respond)))
        respond_item(inst);
}

}  // namespace

// Writes the 192 bank bytes once, at time 0.
void Initial_62_0(kiv_instance* inst)
{
    line(62);
    // The three banks take 16, 80 and 96 bytes, exactly the sizes of the address windows in
    // respond_item. Moving a window bound means changing the matching bank as well.
    fill(inst, L::bank_low, 68, 0, 0x67);
    fill(inst, L::bank_low, 69, 1, 0xC6);
    fill(inst, L::bank_low, 70, 2, 0x69);
    fill(inst, L::bank_low, 71, 3, 0x73);
    fill(inst, L::bank_low, 72, 4, 0x51);
    fill(inst, L::bank_low, 73, 5, 0xFF);
    fill(inst, L::bank_low, 74, 6, 0x4A);
    fill(inst, L::bank_low, 75, 7, 0xEC);
    fill(inst, L::bank_low, 76, 8, 0x29);
    fill(inst, L::bank_low, 77, 9, 0xCD);
    fill(inst, L::bank_low, 78, 10, 0xBA);
    fill(inst, L::bank_low, 79, 11, 0xAB);
    fill(inst, L::bank_low, 80, 12, 0xF2);
    fill(inst, L::bank_low, 81, 13, 0xFB);
    fill(inst, L::bank_low, 82, 14, 0xE3);
    fill(inst, L::bank_low, 83, 15, 0x46);

    // Element i answers address 0x30 + i.
    fill(inst, L::bank_mid, 89, 0, 0x7C);
    fill(inst, L::bank_mid, 90, 1, 0xC2);
    fill(inst, L::bank_mid, 91, 2, 0x54);
    fill(inst, L::bank_mid, 92, 3, 0xF8);
    fill(inst, L::bank_mid, 93, 4, 0x1B);
    fill(inst, L::bank_mid, 94, 5, 0xE8);
    fill(inst, L::bank_mid, 95, 6, 0xE7);
    fill(inst, L::bank_mid, 96, 7, 0x8D);
    fill(inst, L::bank_mid, 97, 8, 0x76);
    fill(inst, L::bank_mid, 98, 9, 0x5A);
    fill(inst, L::bank_mid, 99, 10, 0x2E);
    fill(inst, L::bank_mid, 100, 11, 0x63);
    fill(inst, L::bank_mid, 101, 12, 0x33);
    fill(inst, L::bank_mid, 102, 13, 0x9F);
    fill(inst, L::bank_mid, 103, 14, 0xC9);
    fill(inst, L::bank_mid, 104, 15, 0x9A);
    fill(inst, L::bank_mid, 105, 16, 0x66);
    fill(inst, L::bank_mid, 106, 17, 0x32);
    fill(inst, L::bank_mid, 107, 18, 0x0D);
    fill(inst, L::bank_mid, 108, 19, 0xB7);
    fill(inst, L::bank_mid, 109, 20, 0x31);
    fill(inst, L::bank_mid, 110, 21, 0x58);
    fill(inst, L::bank_mid, 111, 22, 0xA3);
    fill(inst, L::bank_mid, 112, 23, 0x5A);
    fill(inst, L::bank_mid, 113, 24, 0x25);
    fill(inst, L::bank_mid, 114, 25, 0x5D);
    fill(inst, L::bank_mid, 115, 26, 0x05);
    fill(inst, L::bank_mid, 116, 27, 0x17);
    fill(inst, L::bank_mid, 117, 28, 0x58);
    fill(inst, L::bank_mid, 118, 29, 0xE9);
    fill(inst, L::bank_mid, 119, 30, 0x5E);
    fill(inst, L::bank_mid, 120, 31, 0xD4);
    fill(inst, L::bank_mid, 121, 32, 0xAB);
    fill(inst, L::bank_mid, 122, 33, 0xB2);
    fill(inst, L::bank_mid, 123, 34, 0xCD);
    fill(inst, L::bank_mid, 124, 35, 0xC6);
    fill(inst, L::bank_mid, 125, 36, 0x9B);
    fill(inst, L::bank_mid, 126, 37, 0xB4);
    fill(inst, L::bank_mid, 127, 38, 0x54);
    fill(inst, L::bank_mid, 128, 39, 0x11);
    fill(inst, L::bank_mid, 129, 40, 0x0E);
    fill(inst, L::bank_mid, 130, 41, 0x82);
    fill(inst, L::bank_mid, 131, 42, 0x74);
    fill(inst, L::bank_mid, 132, 43, 0x41);
    fill(inst, L::bank_mid, 133, 44, 0x21);
    fill(inst, L::bank_mid, 134, 45, 0x3D);
    fill(inst, L::bank_mid, 135, 46, 0xDC);
    fill(inst, L::bank_mid, 136, 47, 0x87);
    fill(inst, L::bank_mid, 137, 48, 0x70);
    fill(inst, L::bank_mid, 138, 49, 0xE9);
    fill(inst, L::bank_mid, 139, 50, 0x3E);
    fill(inst, L::bank_mid, 140, 51, 0xA1);
    fill(inst, L::bank_mid, 141, 52, 0x41);
    fill(inst, L::bank_mid, 142, 53, 0xE1);
    fill(inst, L::bank_mid, 143, 54, 0xFC);
    fill(inst, L::bank_mid, 144, 55, 0x67);
    fill(inst, L::bank_mid, 145, 56, 0x3E);
    fill(inst, L::bank_mid, 146, 57, 0x01);
    fill(inst, L::bank_mid, 147, 58, 0x7E);
    fill(inst, L::bank_mid, 148, 59, 0x97);
    fill(inst, L::bank_mid, 149, 60, 0xEA);
    fill(inst, L::bank_mid, 150, 61, 0xDC);
    fill(inst, L::bank_mid, 151, 62, 0x6B);
    fill(inst, L::bank_mid, 152, 63, 0x96);
    fill(inst, L::bank_mid, 153, 64, 0x8F);
    fill(inst, L::bank_mid, 154, 65, 0x38);
    fill(inst, L::bank_mid, 155, 66, 0x5C);
    fill(inst, L::bank_mid, 156, 67, 0x2A);
    fill(inst, L::bank_mid, 157, 68, 0xEC);
    fill(inst, L::bank_mid, 158, 69, 0xB0);
    fill(inst, L::bank_mid, 159, 70, 0x3B);
    fill(inst, L::bank_mid, 160, 71, 0xFB);
    fill(inst, L::bank_mid, 161, 72, 0x32);
    fill(inst, L::bank_mid, 162, 73, 0xAF);
    fill(inst, L::bank_mid, 163, 74, 0x3C);
    fill(inst, L::bank_mid, 164, 75, 0x54);
    fill(inst, L::bank_mid, 165, 76, 0xEC);
    fill(inst, L::bank_mid, 166, 77, 0x18);
    fill(inst, L::bank_mid, 167, 78, 0xDB);
    fill(inst, L::bank_mid, 168, 79, 0x5C);

    // Element i answers address 0xA0 + i.
    fill(inst, L::bank_high, 174, 0, 0x02);
    fill(inst, L::bank_high, 175, 1, 0x1A);
    fill(inst, L::bank_high, 176, 2, 0xFE);
    fill(inst, L::bank_high, 177, 3, 0x43);
    fill(inst, L::bank_high, 178, 4, 0xFB);
    fill(inst, L::bank_high, 179, 5, 0xFA);
    fill(inst, L::bank_high, 180, 6, 0xAA);
    fill(inst, L::bank_high, 181, 7, 0x3A);
    fill(inst, L::bank_high, 182, 8, 0xFB);
    fill(inst, L::bank_high, 183, 9, 0x29);
    fill(inst, L::bank_high, 184, 10, 0xD1);
    fill(inst, L::bank_high, 185, 11, 0xE6);
    fill(inst, L::bank_high, 186, 12, 0x05);
    fill(inst, L::bank_high, 187, 13, 0x3C);
    fill(inst, L::bank_high, 188, 14, 0x7C);
    fill(inst, L::bank_high, 189, 15, 0x94);
    fill(inst, L::bank_high, 190, 16, 0x75);
    fill(inst, L::bank_high, 191, 17, 0xD8);
    fill(inst, L::bank_high, 192, 18, 0xBE);
    fill(inst, L::bank_high, 193, 19, 0x61);
    fill(inst, L::bank_high, 194, 20, 0x89);
    fill(inst, L::bank_high, 195, 21, 0xF9);
    fill(inst, L::bank_high, 196, 22, 0x5C);
    fill(inst, L::bank_high, 197, 23, 0xBB);
    fill(inst, L::bank_high, 198, 24, 0xA8);
    fill(inst, L::bank_high, 199, 25, 0x99);
    fill(inst, L::bank_high, 200, 26, 0x0F);
    fill(inst, L::bank_high, 201, 27, 0x95);
    fill(inst, L::bank_high, 202, 28, 0xB1);
    fill(inst, L::bank_high, 203, 29, 0xEB);
    fill(inst, L::bank_high, 204, 30, 0xF1);
    fill(inst, L::bank_high, 205, 31, 0xB3);
    fill(inst, L::bank_high, 206, 32, 0x05);
    fill(inst, L::bank_high, 207, 33, 0xEF);
    fill(inst, L::bank_high, 208, 34, 0xF7);
    fill(inst, L::bank_high, 209, 35, 0x00);
    fill(inst, L::bank_high, 210, 36, 0xE9);
    fill(inst, L::bank_high, 211, 37, 0xA1);
    fill(inst, L::bank_high, 212, 38, 0x3A);
    fill(inst, L::bank_high, 213, 39, 0xE5);
    fill(inst, L::bank_high, 214, 40, 0xCA);
    fill(inst, L::bank_high, 215, 41, 0x0B);
    fill(inst, L::bank_high, 216, 42, 0xCB);
    fill(inst, L::bank_high, 217, 43, 0xD0);
    fill(inst, L::bank_high, 218, 44, 0x48);
    fill(inst, L::bank_high, 219, 45, 0x47);
    fill(inst, L::bank_high, 220, 46, 0x64);
    fill(inst, L::bank_high, 221, 47, 0xBD);
    fill(inst, L::bank_high, 222, 48, 0x1F);
    fill(inst, L::bank_high, 223, 49, 0x23);
    fill(inst, L::bank_high, 224, 50, 0x1E);
    fill(inst, L::bank_high, 225, 51, 0xA8);
    fill(inst, L::bank_high, 226, 52, 0x1C);
    fill(inst, L::bank_high, 227, 53, 0x7B);
    fill(inst, L::bank_high, 228, 54, 0x64);
    fill(inst, L::bank_high, 229, 55, 0xC5);
    fill(inst, L::bank_high, 230, 56, 0x14);
    fill(inst, L::bank_high, 231, 57, 0x73);
    fill(inst, L::bank_high, 232, 58, 0x5A);
    fill(inst, L::bank_high, 233, 59, 0xC5);
    fill(inst, L::bank_high, 234, 60, 0x5E);
    fill(inst, L::bank_high, 235, 61, 0x4B);
    fill(inst, L::bank_high, 236, 62, 0x79);
    fill(inst, L::bank_high, 237, 63, 0x63);
    fill(inst, L::bank_high, 238, 64, 0x3B);
    fill(inst, L::bank_high, 239, 65, 0x70);
    fill(inst, L::bank_high, 240, 66, 0x64);
    fill(inst, L::bank_high, 241, 67, 0x24);
    fill(inst, L::bank_high, 242, 68, 0x11);
    fill(inst, L::bank_high, 243, 69, 0x9E);
    fill(inst, L::bank_high, 244, 70, 0x09);
    fill(inst, L::bank_high, 245, 71, 0xDC);
    fill(inst, L::bank_high, 246, 72, 0xAA);
    fill(inst, L::bank_high, 247, 73, 0xD4);
    fill(inst, L::bank_high, 248, 74, 0xAC);
    fill(inst, L::bank_high, 249, 75, 0xF2);
    fill(inst, L::bank_high, 250, 76, 0x1B);
    fill(inst, L::bank_high, 251, 77, 0x10);
    fill(inst, L::bank_high, 252, 78, 0xAF);
    fill(inst, L::bank_high, 253, 79, 0x3B);
    fill(inst, L::bank_high, 254, 80, 0x33);
    fill(inst, L::bank_high, 255, 81, 0xCD);
    fill(inst, L::bank_high, 256, 82, 0xE3);
    fill(inst, L::bank_high, 257, 83, 0x50);
    fill(inst, L::bank_high, 258, 84, 0x48);
    fill(inst, L::bank_high, 259, 85, 0x47);
    fill(inst, L::bank_high, 260, 86, 0x15);
    fill(inst, L::bank_high, 261, 87, 0x5C);
    fill(inst, L::bank_high, 262, 88, 0xBB);
    fill(inst, L::bank_high, 263, 89, 0x6F);
    fill(inst, L::bank_high, 264, 90, 0x22);
    fill(inst, L::bank_high, 265, 91, 0x19);
    fill(inst, L::bank_high, 266, 92, 0xBA);
    fill(inst, L::bank_high, 267, 93, 0x9B);
    fill(inst, L::bank_high, 268, 94, 0x7D);
    fill(inst, L::bank_high, 269, 95, 0xF5);
}

// State register: state <= next_state, or st_reset when rst_n is a known 0.
void Always_285_1(kiv_instance* inst)
{
    kiv_process_block* process = kiv_rec(inst, L::state_register);
    // On the first activation the resume point is not yet after_event, so the block only arms its
    // event and leaves state untouched. From then on each activation is a firing of that event.
    if (process->resume == after_event) {
        line(286);
        line(287);
        schedule_state(inst, value(inst, L::next_state));
        line(289);
        // Written after the ordinary update so that it overrides it. If rst_n is x or z, the
        // comparison is not a known 1 and the next_state update stands.
        if (kiv::truth(kiv::equal(*value(inst, L::rst_n), *number(0)))) {
            line(290);
            schedule_state(inst, number(st_reset));
        }
    }
    line(285);
    // Arming again at the end keeps the always block alive; without it the state would be updated
    // no more.
    kiv::wait_on(process, kiv_rec(inst, L::state_register_event), after_event);
}

// Next state and outputs, at every change of state, in_valid or in_addr.
void Always_293_2(kiv_instance* inst)
{
    kiv_process_block* process = kiv_rec(inst, L::next_state_logic);
    // The first activation only arms the event, so nothing is computed until one of the three
    // signals changes. The block also writes addr_reg and next_state, but these are not among its
    // triggers, so it does not wake itself.
    if (process->resume == after_event) next_state_and_outputs(inst);
    line(293);
    kiv::wait_on(process, kiv_rec(inst, L::next_state_logic_event), after_event);
}

// The output assignments: each net follows its source variable at once.
void Cont_356_3(kiv_instance* inst)
{
    line(356);
    // There is no resume point to test, so the whole function runs on each activation. The width
    // must match the 8 bits stored in rdata_reg; the two assignments below do the same with 1 and
    // 2 bits.
    kiv::continuous_assign(kiv_rec(inst, L::rdata_driver), value(inst, L::rdata_reg), 8,
                           kiv_rec(inst, L::rdata_assign_event));
}

void Cont_357_4(kiv_instance* inst)
{
    line(357);
    kiv::continuous_assign(kiv_rec(inst, L::rdata_valid_n_driver), value(inst, L::valid_n_reg),
                           1, kiv_rec(inst, L::rdata_valid_n_assign_event));
}

void Cont_358_5(kiv_instance* inst)
{
    line(358);
    kiv::continuous_assign(kiv_rec(inst, L::status_driver), value(inst, L::status_reg), 2,
                           kiv_rec(inst, L::status_assign_event));
}

// The number that ends each function name is its slot in this table. A new process must take the
// position that the design data gives it, or the kernel would run the wrong function for a block.
const kiv_process_fn pe[] = {Initial_62_0, Always_285_1, Always_293_2,
                             Cont_356_3,   Cont_357_4,   Cont_358_5};

}  // namespace alu_regfile

// Gets its C linkage from the declaration in alu_modules.h; without that include the symbol would
// be mangled and no longer carry the registration name.
void work_m_00000000001385043734_3935653896_init()
{
    kiv_register_didat(
        "work_m_00000000001385043734_3935653896",
        "vemo/brakel_test_vemo_beh.exe.sim/work/m_00000000001385043734_3935653896.didat");
    // The module has no tasks, so unlike the testbench it registers no task table.
    kiv_register_executes(alu_regfile::pe);
}
