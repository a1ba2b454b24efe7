// alu_unit - the arithmetic-logic unit: the core and the register file it
// reads its register operands from.
module alu_unit (
    input  wire        clk,
    input  wire        rst_n,
    input  wire [15:0] instr_data,
    input  wire        instr_valid,
    input  wire        instr_start,
    output wire        resp_valid,
    output wire [15:0] resp_data
);
    wire       rf_valid;
    wire [7:0] rf_addr;
    wire [7:0] rf_rdata;
    wire       rf_rdata_valid_n;
    wire [1:0] rf_status;

    alu_core core (
        .clk              (clk),
        .rst_n            (rst_n),
        .instr_data       (instr_data),
        .instr_valid      (instr_valid),
        .instr_start      (instr_start),
        .resp_valid       (resp_valid),
        .resp_data        (resp_data),
        .rf_valid         (rf_valid),
        .rf_addr          (rf_addr),
        .rf_rdata         (rf_rdata),
        .rf_rdata_valid_n (rf_rdata_valid_n),
        .rf_status        (rf_status)
    );

    alu_regfile regfile (
        .clk           (clk),
        .rst_n         (rst_n),
        .in_valid      (rf_valid),
        .in_addr       (rf_addr),
        .rdata         (rf_rdata),
        .rdata_valid_n (rf_rdata_valid_n),
        .status        (rf_status)
    );
endmodule
