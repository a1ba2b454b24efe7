// An alu_unit that never answers: resp_valid stays a known 0.
module alu_unit (
    input clk,
    input rst_n,
    input [15:0] instr_data,
    input instr_valid,
    input instr_start,
    output resp_valid,
    output [15:0] resp_data
);

assign resp_valid = 1'b0;
assign resp_data = 16'h0000;

endmodule
