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
    reg [3:0]  opcode;
    reg [5:0]  count;      // operand words of the instruction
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
        if (state == S_LOAD && instr_valid && load_ptr != count)
            operand_words[load_ptr] <= instr_data[8:0];
        if (take) begin
            acc <= fetch_ptr == 6'd0 ? {8'h00, operand} : combined;
            if (fetch_ptr == 6'd0)
                amount <= operand;
        end
    end

    always @(negedge clk) begin
        if (!rst_n) begin
            state      <= S_IDLE;
            resp_valid <= 1'b0;
            resp_data  <= 16'h0000;
            rf_valid   <= 1'b0;
            rf_addr    <= 8'h00;
        end else begin
            case (state)
                S_IDLE: begin
                    resp_data <= 16'h0000;
                    if (instr_valid && instr_start) begin
                        opcode    <= instr_data[11:8];
                        count     <= instr_data[5:0];
                        unmapped  <= 1'b0;
                        load_ptr  <= 6'd0;
                        fetch_ptr <= 6'd0;
                        state     <= S_LOAD;
                    end
                end
                // Done the cycle after the last word (at once without words).
                S_LOAD:
                    if (load_ptr == count)
                        state <= rejected ? S_HEADER : S_FETCH;
                    else if (instr_valid)
                        load_ptr <= load_ptr + 6'd1;
                S_FETCH:
                    if (word_reg) begin
                        rf_valid <= 1'b1;
                        rf_addr  <= word[7:0];
                        state    <= S_WAIT_RF;
                    end else begin
                        fetch_ptr <= fetch_ptr + 6'd1;
                        if (last)
                            state <= S_HEADER;
                    end
                S_WAIT_RF:
                    if (rf_answer) begin
                        rf_valid <= 1'b0;
                        if (rf_status != 2'd0) begin
                            // an unmapped address rejects the whole instruction
                            unmapped <= 1'b1;
                            state    <= S_HEADER;
                        end else begin
                            fetch_ptr <= fetch_ptr + 6'd1;
                            state     <= last ? S_HEADER : S_FETCH;
                        end
                    end
                S_HEADER: begin
                    resp_valid <= 1'b1;
                    resp_data  <= {11'd0, rejected, opcode};
                    state      <= S_PAYLOAD;
                end
                S_PAYLOAD: begin
                    resp_valid <= 1'b0;
                    resp_data  <= rejected ? ERROR_PAYLOAD : result;
                    state      <= S_IDLE;
                end
                default:
                    state <= S_IDLE;
            endcase
        end
    end
endmodule
