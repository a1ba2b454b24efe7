/*
 * Draws the register file's bytes once, on first use, and finds an address among them through
 * three windows laid end to end in the same array.
 */
#include "bank_bytes.h"

#include "stimulus_random.h"

namespace tables {

namespace {

struct Window {
    uint8_t first, last;
    int start;  // place of the window's first byte among the 192
};

constexpr std::array<Window, 3> windows = {{{0x00, 0x0F, 0}, {0x30, 0x7F, 16}, {0xA0, 0xFF, 96}}};

}  // namespace

const std::array<uint8_t, bank_bytes_count>& bank_bytes()
{
    static const std::array<uint8_t, bank_bytes_count> bytes = [] {
        StimulusRandom source;
        std::array<uint8_t, bank_bytes_count> b{};
        for (uint8_t& byte : b) byte = static_cast<uint8_t>(source.draw());
        return b;
    }();
    return bytes;
}

std::optional<uint8_t> register_byte(uint8_t address)
{
    // Address 0x35 falls in the second window and gives byte 16 + 0x35 - 0x30 = 21.
    for (const Window& w : windows)
        if (address >= w.first && address <= w.last) return bank_bytes()[w.start + address - w.first];
    return std::nullopt;
}

}  // namespace tables
