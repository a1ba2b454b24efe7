// alu_test_constants.h - the testbench constants that its table blocks share
// with the rest of its module code.
#ifndef ALU_TEST_CONSTANTS_H
#define ALU_TEST_CONSTANTS_H

#include "kiv.h"

namespace alu_test {

extern const kiv_pair ng1[1];  // 1
extern const kiv_pair ng2[1];  // 0
extern const kiv_pair ng3[1];  // 16

}  // namespace alu_test

#endif  // ALU_TEST_CONSTANTS_H
