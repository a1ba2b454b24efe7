// stimulus.h - the stimulus rule: the random source's draws, taken strictly
// in order, turned into instructions 0 to 999.
#ifndef GEN_TABLES_STIMULUS_H
#define GEN_TABLES_STIMULUS_H

#include <vector>

#include "instruction.h"
#include "stimulus_random.h"

namespace tables {

// Entry i of the table, from the draws that follow those of entry i - 1.
Instruction draw_entry(int i, StimulusRandom& source);

// All entries, from one source started once.
std::vector<Instruction> stimulus_table();

}  // namespace tables

#endif  // GEN_TABLES_STIMULUS_H
