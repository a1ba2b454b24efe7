// alu_core - decoder, operand buffer, operand resolution, arithmetic and
// response of the arithmetic-logic unit.
//
// Instruction burst: a header word (instr_start high) with the opcode in bits
// 11..8 and the operand count in bits 5..0, then that many operand words, one
// per clock cycle, instr_valid high throughout. An operand word holds an
// immediate byte in bits 7..0, or with bit 8 set a register-file address.
//
// Response: the header word {resp_error, opcode} with resp_valid high for one
// cycle, then the payload word (the result, or 16'h0BAD for a rejection).
//
// Every flip-flop acts at the falling edge of clk: what the testbench and the
// register file drive at a rising edge is stable when it is sampled here, and
// what is driven here is stable at the next rising edge. rst_n (active low)
// is sampled there too; after it, resp_valid is a known 0 until a response.
// While an instruction is in progress a header marker is ignored.
module alu_core (
    input  wire        clk,
    input  wire        rst_n,
    input  wire [15:0] instr_data,
    input  wire        instr_valid,
    input  wire        instr_start,
    output reg         resp_valid,
    output reg  [15:0] resp_data,
    // register-file read port: the address is held valid and unchanged
    // until the register file answers with rf_rdata_valid_n low
    output reg         rf_valid,
    output reg  [7:0]  rf_addr,
    input  wire [7:0]  rf_rdata,
    input  wire        rf_rdata_valid_n,
    input  wire [1:0]  rf_status
);
    localparam [2:0] S_IDLE    = 3'd0,  // waiting for a header
                     S_LOAD    = 3'd1,  // storing the operand words of the burst
                     S_FETCH   = 3'd2,  // resolving the next stored operand word
                     S_WAIT_RF = 3'd3,  // register read in flight
                     S_HEADER  = 3'd4,  // sending the response header
                     S_PAYLOAD = 3'd5;  // sending the response payload

    localparam [3:0] OP_ADD = 4'd0, OP_AND = 4'd1, OP_OR  = 4'd2, OP_XOR = 4'd3,
                     OP_NOT = 4'd4, OP_INC = 4'd5, OP_DEC = 4'd6, OP_NEG = 4'd7,
                     OP_SHR = 4'd8, OP_SHL = 4'd9;

    localparam [15:0] ERROR_PAYLOAD = 16'h0BAD;

    reg [2:0]  state;
    reg [11:0] header;     // bits 11..0 of the header word
    wire [3:0] opcode = header[11:8];
    wire [5:0] count  = header[5:0];  // operand words of the instruction
    reg [5:0]  load_ptr;   // next operand word to store
    reg [5:0]  fetch_ptr;  // next operand word to resolve
    reg        unmapped;   // an operand named an unmapped register address
    reg [15:0] acc;        // the result so far (the shifted value for shifts)
    reg [7:0]  amount;     // operand 0: the shift amount

    reg [8:0]  operand_words [0:62];

    // Count test: 1 to 63 operands for add/and/or/xor, exactly 1 for the
    // one-operand operations, exactly 2 for the shifts; no other opcode exists.
    reg count_ok;
    always @* begin
        if (opcode <= OP_XOR)
            count_ok = count != 6'd0;
        else if (opcode <= OP_NEG)
            count_ok = count == 6'd1;
        else if (opcode <= OP_SHL)
            count_ok = count == 6'd2;
        else
            count_ok = 1'b0;
    end
    wire rejected = !count_ok || unmapped;

    // The operand word being resolved and the operand value it gives.
    wire [8:0] word      = operand_words[fetch_ptr];
    wire       word_reg  = word[8];
    wire       rf_answer = state == S_WAIT_RF && !rf_rdata_valid_n;
    wire [7:0] operand   = state == S_WAIT_RF ? rf_rdata : word[7:0];
    wire       take      = (state == S_FETCH && !word_reg) || (rf_answer && rf_status == 2'd0);
    wire       last      = fetch_ptr + 6'd1 == count;
    wire       storing   = state == S_LOAD && instr_valid && load_ptr != count;  // an operand word arrives

    // acc combined with the next operand; the first operand starts it.
    reg [15:0] combined;
    always @* begin
        case (opcode)
            OP_ADD:  combined = acc + {8'h00, operand};
            OP_AND:  combined = {8'h00, acc[7:0] & operand};
            OP_OR:   combined = {8'h00, acc[7:0] | operand};
            OP_XOR:  combined = {8'h00, acc[7:0] ^ operand};
            default: combined = {8'h00, operand};  // one operand; the shifted value
        endcase
    end

    // The result of a completed operand list; add keeps its whole sum,
    // everything else is 8 bits wide.
    wire [7:0] value = acc[7:0];
    wire [7:0] shifted_right = value >> amount;
    wire [7:0] shifted_left  = value << amount;
    reg  [15:0] result;
    always @* begin
        case (opcode)
            OP_NOT:  result = {8'h00, ~value};
            OP_INC:  result = {8'h00, value + 8'd1};
            OP_DEC:  result = {8'h00, value - 8'd1};
            OP_NEG:  result = {8'h00, 8'd0 - value};
            OP_SHR:  result = {8'h00, shifted_right};
            OP_SHL:  result = {8'h00, shifted_left};
            default: result = acc;
        endcase
    end

    always @(negedge clk) begin
        if (storing)
            operand_words[load_ptr] <= instr_data[8:0];
        if (take) begin
            acc <= fetch_ptr == 6'd0 ? {8'h00, operand} : combined;
            if (fetch_ptr == 6'd0)
                amount <= operand;
        end
    end

    // The control of the falling edge: each register below changes only
    // under its own condition, so a change of one of them wakes no more
    // logic than its own next value.
    wire start     = rst_n && state == S_IDLE && instr_valid && instr_start;  // a header is taken
    wire load_word = rst_n && storing;
    wire step      = rst_n && take;                                         // the next operand word
    wire request   = rst_n && state == S_FETCH && word_reg;                 // a register read starts
    wire answer    = rst_n && rf_answer;
    wire reject_rf = answer && rf_status != 2'd0;  // an unmapped address rejects the whole instruction

    reg [2:0] next_state;
    always @* begin
        case (state)
            S_IDLE:    next_state = instr_valid && instr_start ? S_LOAD : S_IDLE;
            // done the cycle after the last word (at once without words)
            S_LOAD:    next_state = load_ptr != count ? S_LOAD : rejected ? S_HEADER : S_FETCH;
            S_FETCH:   next_state = word_reg ? S_WAIT_RF : last ? S_HEADER : S_FETCH;
            S_WAIT_RF: next_state = !rf_answer ? S_WAIT_RF : rf_status != 2'd0 || last ? S_HEADER : S_FETCH;
            S_HEADER:  next_state = S_PAYLOAD;
            default:   next_state = S_IDLE;
        endcase
    end

    always @(negedge clk)
        if (!rst_n)
            state <= S_IDLE;
        else
            state <= next_state;

    always @(negedge clk)
        if (start)
            header <= instr_data[11:0];

    always @(negedge clk)
        if (start || load_word)
            load_ptr <= start ? 6'd0 : load_ptr + 6'd1;

    always @(negedge clk)
        if (start || step)
            fetch_ptr <= start ? 6'd0 : fetch_ptr + 6'd1;

    always @(negedge clk)
        if (start || reject_rf)
            unmapped <= reject_rf;

    always @(negedge clk)
        if (!rst_n) begin
            rf_valid <= 1'b0;
            rf_addr  <= 8'h00;
        end else if (request) begin
            rf_valid <= 1'b1;
            rf_addr  <= word[7:0];
        end else if (answer) begin
            rf_valid <= 1'b0;
        end

    always @(negedge clk)
        if (!rst_n)
            resp_valid <= 1'b0;
        else if (state == S_HEADER || state == S_PAYLOAD)
            resp_valid <= state == S_HEADER;

    always @(negedge clk)
        if (!rst_n)
            resp_data <= 16'h0000;
        else if (state == S_IDLE)
            resp_data <= 16'h0000;
        else if (state == S_HEADER)
            resp_data <= {11'd0, rejected, opcode};
        else if (state == S_PAYLOAD)
            resp_data <= rejected ? ERROR_PAYLOAD : result;
endmodule
